#!/usr/bin/env node
// Simplifies the tagged Natural Earth units with mapshaper's arc model: every
// border between two units is one arc, simplified once, so neighbours keep
// sharing the same points. Douglas-Peucker runs at the coarse tolerance
// except where a border between two countries or states passes near a
// gazetteer city; there the border keeps its points down to the fine
// tolerance, so a town on a border river stays on its own bank.
//
// A city (or catalog place or port) so close to a border that even the fine
// tolerance could move the border past it keeps the border within
// EXACT_NEAR_KM of it unsimplified.
//
// usage: regions_simplify.js <units.geojson> <cities.json> <out.geojson>
//        <coarse metres> <fine metres> <near km>
//
// cities.json: [[longitude, latitude], ...]. A fine tolerance of 0 keeps
// those stretches unsimplified.
'use strict';
const fs = require('fs');
const path = require('path');
const mapshaper = require(path.join(__dirname, 'node_modules', 'mapshaper'));

const { internal, cmd } = mapshaper;
const KM_PER_DEGREE = 111.32;
// A point closer than this to a border could change sides with the fine
// tolerance and the rounding of the written file...
const EXACT_WITHIN_KM = 0.15;
// ...so the border keeps every point this close to it.
const EXACT_NEAR_KM = 0.5;

// Cities filed by 1° cell.
function cityGrid(cities) {
  const grid = new Map();
  for (const [lon, lat] of cities) {
    const key = Math.floor(lon) + ',' + Math.floor(lat);
    if (!grid.has(key)) grid.set(key, []);
    grid.get(key).push([lon, lat]);
  }
  return grid;
}

// The cities of the grid within km of the segment a-b (flat approximation
// around the segment; exact enough at a few kilometres).
function citiesNearSegment(grid, ax, ay, bx, by, km) {
  const kx = KM_PER_DEGREE * Math.cos((ay + by) / 2 * Math.PI / 180);
  const mx = km / Math.max(1, kx), my = km / KM_PER_DEGREE;
  const found = [];
  for (let cx = Math.floor(Math.min(ax, bx) - mx); cx <= Math.floor(Math.max(ax, bx) + mx); cx++) {
    for (let cy = Math.floor(Math.min(ay, by) - my); cy <= Math.floor(Math.max(ay, by) + my); cy++) {
      for (const city of grid.get(cx + ',' + cy) || []) {
        const ux = (ax - city[0]) * kx, uy = (ay - city[1]) * KM_PER_DEGREE;
        const dx = (bx - ax) * kx, dy = (by - ay) * KM_PER_DEGREE;
        const dd = dx * dx + dy * dy;
        const t = dd === 0 ? 0 : Math.min(1, Math.max(0, -(ux * dx + uy * dy) / dd));
        if (Math.hypot(ux + t * dx, uy + t * dy) <= km) found.push(city);
      }
    }
  }
  return found;
}

// Arcs that separate two different countries or states (an arc used by one
// unit is coast; one between two units of the same state is dissolved away).
function borderArcs(dataset) {
  const layer = dataset.layers[0];
  const records = layer.data.getRecords();
  const owners = new Map();
  layer.shapes.forEach((shape, i) => {
    const key = records[i].cc + '|' + records[i].sid;
    for (const ring of shape || []) {
      for (const id of ring) {
        const arc = id < 0 ? ~id : id;
        if (!owners.has(arc)) owners.set(arc, new Set());
        owners.get(arc).add(key);
      }
    }
  });
  const borders = new Set();
  for (const [arc, keys] of owners) if (keys.size > 1) borders.add(arc);
  return borders;
}

// The tolerance in metres of every vertex: fine at both ends of a border
// segment that passes near a city, none near a city that lies close to a
// border, coarse elsewhere.
function vertexTolerances(dataset, cities, coarse, fine, nearKm) {
  const arcs = dataset.arcs;
  const data = arcs.getVertexData();
  const tolerance = new Float64Array(arcs.getPointCount()).fill(coarse);
  const grid = cityGrid(cities);
  const borders = borderArcs(dataset);
  const segments = [];
  const tight = new Set();
  for (const arc of borders) {
    const start = data.ii[arc], end = start + data.nn[arc];
    for (let i = start; i + 1 < end; i++) {
      const near = citiesNearSegment(grid, data.xx[i], data.yy[i], data.xx[i + 1], data.yy[i + 1], nearKm);
      if (near.length === 0) continue;
      segments.push(i);
      for (const v of [i, i + 1]) tolerance[v] = Math.min(tolerance[v], fine);
      for (const city of citiesNearSegment(grid, data.xx[i], data.yy[i], data.xx[i + 1], data.yy[i + 1],
        EXACT_WITHIN_KM)) tight.add(city);
    }
  }
  const tightGrid = cityGrid([...tight]);
  for (const i of segments) {
    if (citiesNearSegment(tightGrid, data.xx[i], data.yy[i], data.xx[i + 1], data.yy[i + 1],
      EXACT_NEAR_KM).length > 0) {
      tolerance[i] = tolerance[i + 1] = 0;
    }
  }
  let fineCount = 0, exactCount = 0;
  for (const t of tolerance) {
    if (t === 0) exactCount++;
    else if (t === fine) fineCount++;
  }
  return { tolerance, borders: borders.size, fineCount, exactCount, tightCount: tight.size };
}

// Douglas-Peucker removal thresholds as mapshaper computes them, scaled so
// that one retained interval (the coarse tolerance) keeps, in every span, the
// points the finest tolerance of that span asks for. A span's threshold never
// exceeds its parent's, so raising the interval removes children first.
function variableDouglasPeucker(tolerance, coarse) {
  const metricSq3D = internal.DouglasPeucker.metricSq3D;
  const metricSq = internal.DouglasPeucker.metricSq;
  return function calcArcData(dest, xx, yy, zz) {
    const len = dest.length;
    const useZ = !!zz;
    // dest is a view into the collection's thresholds: its offset is the
    // arc's first vertex.
    const first = dest.byteOffset / dest.BYTES_PER_ELEMENT;
    dest[0] = dest[len - 1] = Infinity;
    if (len > 2) procSegment(0, len - 1, 1, Number.MAX_VALUE);

    function procSegment(startIdx, endIdx, depth, distSqPrev) {
      const ax = xx[startIdx], ay = yy[startIdx], cx = xx[endIdx], cy = yy[endIdx];
      const az = useZ ? zz[startIdx] : 0, cz = useZ ? zz[endIdx] : 0;
      let maxDistSq = 0, maxIdx = 0, distSqLeft = 0, distSqRight = 0;
      let spanTolerance = Math.min(tolerance[first + startIdx], tolerance[first + endIdx]);
      for (let i = startIdx + 1; i < endIdx; i++) {
        const distSq = useZ
          ? metricSq3D(xx[i], yy[i], zz[i], ax, ay, az, cx, cy, cz)
          : metricSq(xx[i], yy[i], ax, ay, cx, cy);
        if (distSq >= maxDistSq) {
          maxDistSq = distSq;
          maxIdx = i;
        }
        spanTolerance = Math.min(spanTolerance, tolerance[first + i]);
      }
      if (spanTolerance !== coarse) {
        const scale = spanTolerance > 0 ? coarse / spanTolerance : Infinity;
        maxDistSq = maxDistSq > 0 ? maxDistSq * scale * scale : 0;
      }
      if (distSqPrev < maxDistSq) maxDistSq = distSqPrev;
      if (maxIdx - startIdx > 1) distSqLeft = procSegment(startIdx, maxIdx, depth + 1, maxDistSq);
      if (endIdx - maxIdx > 1) distSqRight = procSegment(maxIdx, endIdx, depth + 1, maxDistSq);
      // An island's farthest point takes its next point's threshold, so a
      // ring never shrinks to a degenerate three-point shape.
      if (depth === 1 && ax === cx && ay === cy) maxDistSq = Math.max(distSqLeft, distSqRight);
      dest[maxIdx] = Math.sqrt(maxDistSq);
      return maxDistSq;
    }
  };
}

function main(unitsPath, citiesPath, outPath, coarseText, fineText, nearText) {
  const coarse = Number(coarseText), fine = Number(fineText), nearKm = Number(nearText);
  if (!(coarse > 0 && fine >= 0 && fine <= coarse && nearKm >= 0)) {
    throw new Error('want coarse > 0, 0 <= fine <= coarse and near >= 0');
  }
  const cities = JSON.parse(fs.readFileSync(citiesPath, 'utf8'));
  mapshaper.enableLogging();
  const dataset = internal.importFile(unitsPath, {});
  const { tolerance, borders, fineCount, exactCount, tightCount } =
    vertexTolerances(dataset, cities, coarse, fine, nearKm);
  internal.DouglasPeucker.calcArcData = variableDouglasPeucker(tolerance, coarse);
  // keep-shapes: coarser settings would lose small islands such as Key West.
  cmd.simplify(dataset, { method: 'dp', interval: coarse, keep_shapes: true }, dataset.layers);
  const files = internal.exportFileContent(dataset, { format: 'geojson', precision: 0.0001, file: outPath });
  fs.writeFileSync(outPath, files[0].content);
  console.log(`${dataset.arcs.size()} arcs, ${borders} borders; ${fineCount} of ` +
    `${dataset.arcs.getPointCount()} points within ${nearKm} km of ${cities.length} cities ` +
    `held to ${fine} m, ${exactCount} kept within ${EXACT_NEAR_KM} km of the ${tightCount} ` +
    `cities under ${EXACT_WITHIN_KM} km from a border, the rest to ${coarse} m`);
}

main(...process.argv.slice(2));
