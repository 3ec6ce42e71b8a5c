#!/usr/bin/env python3
"""Find the gazetteer cities that Natural Earth's own borders put in the
wrong country, and write the patches that give them back.

usage: regions_corrections.py <units.geojson> <cities.pbf> <exceptions.json> <patches.geojson>

Natural Earth's 10m borders are drawn at a scale where a border river can lie
a kilometre or more off its true course, so some border towns of GeoNames
(Görlitz, Konstanz, Tornio) fall in the neighbouring country even before any
simplification. For each gazetteer town that the unsimplified units put in
another country (or in none), a patch is written:
the land within PATCH_WIDTH_KM of the line from the city to the nearest point
of its own country, and PATCH_MARGIN_KM beyond, narrowed so that it never
takes in a town of another country. The part of the patch that lies in the
wrong country (or, for a missing island or shore, in the sea) moves to the
city's own country and to the state of its nearest own unit. A town of its
own country that lies on the border itself (under ON_LINE_KM from another
country) gets a disc of ON_LINE_PATCH_KM instead, so that rounding cannot
put it across. Cities whose GeoNames country is disputed with the one that
holds them (exceptions.json) are left alone.

Each patch carries fix_cc, fix_cname, fix_sid, fix_sname (the new owner),
fix_take (the country it takes land from, "" for the sea), fix_sea (1 when
it takes the sea) and fix_city. Patches overlap where towns are close, so
they are merged per owner with the list of countries they take from.
"""
import json
import math
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from gazetteer_build import selected
from places_geo import BAND_DEGREES, Layer, Region

# The checks list every town of at least this many people that is not in
# place; the patches cover every town of the gazetteer.
CHECKED_POPULATION = 10000
# A patch runs from the city to this far past its own country's border.
PATCH_MARGIN_KM = 0.5
# Half the width of a patch: the city keeps this much of its own land around
# it through simplification and rounding; narrower where a town of the other
# country is near, and never narrower than the minimum.
PATCH_WIDTH_KM = 1.5
MIN_PATCH_WIDTH_KM = 0.3
# A city farther than this from its own country is a data fault, not a
# border drawn too coarsely: it is reported, never patched.
MAX_PATCH_KM = 5.0
# Radius of the patch for a city with no land at all (an island missing from
# the source).
ISLAND_KM = 1.0
DISC_VERTICES = 48
# A town this close to another country's outline lies on the line, where the
# rounding of the written file could put it on either side...
ON_LINE_KM = 0.03
# ...so a disc this wide around it goes to its own country.
ON_LINE_PATCH_KM = 0.1


def load_exceptions(path):
    """{(GeoNames country, outline country): reason}."""
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["exceptions"]
    return {(row["country"], row["outline"]): row["reason"] for row in rows}


class Unit(Region):
    """One Natural Earth unit as a lookup region, with its tags."""

    def __init__(self, feature):
        geometry = feature["geometry"]
        polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
        rings = [[v for point in ring[:-1] for v in point[:2]] for polygon in polygons for ring in polygon]
        props = feature["properties"]
        super().__init__({"i": props["cc"], "n": props["cname"], "p": rings}, 1)
        self.cc, self.cname = props["cc"], props["cname"]
        self.sid, self.sname = props["sid"], props["sname"]


def load_units(path):
    with open(path, encoding="utf-8") as f:
        features = json.load(f)["features"]
    return [Unit(feature) for feature in features if feature["geometry"]]


class Local:
    """Kilometres east and north of a point, flat: exact enough for a patch
    of a few kilometres."""

    def __init__(self, lat, lon):
        self.lat, self.lon = lat, lon
        self.kx, self.ky = 111.32 * math.cos(math.radians(lat)), 110.57

    def to_km(self, lat, lon):
        return (lon - self.lon) * self.kx, (lat - self.lat) * self.ky

    def to_degrees(self, x, y):
        return [round(self.lon + x / self.kx, 6), round(self.lat + y / self.ky, 6)]


def nearest_point(units, local, within_km):
    """The point of the units' outlines nearest to the local origin, in local
    km, with its unit and distance: (x, y, unit, km), or None."""
    best = None
    for unit in units:
        for ring in unit.rings:
            for k in range(len(ring)):
                ax, ay = local.to_km(ring[k - 1][1], ring[k - 1][0])
                bx, by = local.to_km(ring[k][1], ring[k][0])
                if (ax > within_km and bx > within_km) or (ax < -within_km and bx < -within_km) or \
                        (ay > within_km and by > within_km) or (ay < -within_km and by < -within_km):
                    continue
                dx, dy = bx - ax, by - ay
                dd = dx * dx + dy * dy
                t = 0.0 if dd == 0 else min(1.0, max(0.0, -(ax * dx + ay * dy) / dd))
                px, py = ax + t * dx, ay + t * dy
                km = math.hypot(px, py)
                if best is None or km < best[3]:
                    best = (px, py, unit, km)
    return best


def segment_distance(px, py, bx, by):
    """Distance of point p from the segment from the origin to b."""
    dd = bx * bx + by * by
    t = 0.0 if dd == 0 else min(1.0, max(0.0, (px * bx + py * by) / dd))
    return math.hypot(px - t * bx, py - t * by)


def capsule(local, bx, by, radius):
    """The points within radius of the segment from the city (the origin) to
    b, as a counter-clockwise ring in degrees: the path from the city to its
    own country, widened."""
    length = math.hypot(bx, by)
    ux, uy = (bx / length, by / length) if length > 0 else (1.0, 0.0)
    nx, ny = -uy, ux
    half = DISC_VERTICES // 2
    points = []
    for centre, start in (((bx, by), (-nx, -ny)), ((0.0, 0.0), (nx, ny))):
        a0 = math.atan2(start[1], start[0])
        for k in range(half + 1):
            angle = a0 + math.pi * k / half
            points.append(local.to_degrees(centre[0] + radius * math.cos(angle),
                                           centre[1] + radius * math.sin(angle)))
    return points + [points[0]]


def near(units, lat, lon, km):
    """The units whose bounds come within about km of the point."""
    mx, my = km / max(1.0, 111.32 * math.cos(math.radians(lat))), km / 110.57
    return [u for u in units if u.bounds[0] - mx <= lon <= u.bounds[2] + mx
            and u.bounds[1] - my <= lat <= u.bounds[3] + my]


def cells_near(grid, lat, lon):
    """The entries of a 1° grid in the cell of the point and around it."""
    cy, cx = math.floor(lat), math.floor(lon)
    return [e for dy in (-1, 0, 1) for dx in (-1, 0, 1) for e in grid.get((cy + dy, cx + dx), ())]


def town_grid(cities):
    grid = {}
    for city in cities:
        grid.setdefault((math.floor(city["lat"]), math.floor(city["lon"])), []).append(city)
    return grid


def unit_on_line(layer, lat, lon, keep):
    """A unit that keep() rejects whose outline passes within ON_LINE_KM of
    the point, or None. Only the edges filed in the point's latitude band and
    its neighbours can come that close."""
    local = Local(lat, lon)
    band = math.floor(lat / BAND_DEGREES)
    cells = {(math.floor(lon) + dx, math.floor(lat) + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    for index in sorted({i for cell in cells for i in layer.cells.get(cell, ())}):
        unit = layer.regions[index]
        if keep(unit) or not near([unit], lat, lon, ON_LINE_KM):
            continue
        for bands in unit.edge_bands():
            for b in (band - 1, band, band + 1):
                for xi, yi, xj, yj in bands.get(b, ()):
                    ax, ay = local.to_km(yi, xi)
                    bx, by = local.to_km(yj, xj)
                    if segment_distance(-bx, -by, ax - bx, ay - by) <= ON_LINE_KM:
                        return unit
    return None


def patch_for(city, found, contained, units_of, towns, on_line=None):
    """The patch that gives the city back to its country: (feature, note),
    or (None, why not). towns: a town_grid() of every gazetteer town. With
    on_line (the other country's unit), the city is in its own country but on
    the line, and gets a small disc."""
    cc, lat, lon = city["country"], city["lat"], city["lon"]
    local = Local(lat, lon)
    if on_line is not None:
        return disc_for(city, found, on_line, local, towns)
    nearest = nearest_point(near(units_of[cc], lat, lon, MAX_PATCH_KM), local, MAX_PATCH_KM)
    if nearest is None and found is not None:
        return None, f"in {found.cc}, over {MAX_PATCH_KM:g} km from {cc}"
    if nearest is None:
        # An island the source lacks: a small one around the city, no state.
        own, bx, by, width, state = units_of[cc][0], 0.0, 0.0, ISLAND_KM, ("", "")
    else:
        px, py, own, distance = nearest
        if distance > MAX_PATCH_KM:
            return None, f"{distance:.1f} km from {cc}"
        # Past the border point into the own country, so the patch joins it.
        scale = (distance + PATCH_MARGIN_KM) / distance if distance > 0 else 1.0
        bx, by = px * scale, py * scale
        state = (own.sid, own.sname)
        # Never as wide as to take in a town of another country.
        width = narrowed(PATCH_WIDTH_KM, local, bx, by, cc, towns)
        if width < MIN_PATCH_WIDTH_KM:
            return None, f"a town of another country lies in the way ({2 * width:.2f} km)"
    take = found.cc if found is not None and contained else ""
    feature = patch_feature(city, own, state, take, capsule(local, bx, by, width))
    return feature, (f"{math.hypot(bx, by):.2f} km long, {2 * width:.2f} km wide, "
                     f"from {take or 'the sea'} to {state[0] or cc}")


def narrowed(width, local, bx, by, cc, towns):
    """The width, narrowed so that the patch from the origin to b keeps out
    every town of another country than cc."""
    for other in cells_near(towns, local.lat, local.lon):
        if other["country"] != cc:
            ox, oy = local.to_km(other["lat"], other["lon"])
            width = min(width, segment_distance(ox, oy, bx, by) / 2)
    return width


def disc_for(city, found, other, local, towns):
    radius = narrowed(ON_LINE_PATCH_KM, local, 0.0, 0.0, city["country"], towns)
    feature = patch_feature(city, found, (found.sid, found.sname), other.cc, capsule(local, 0.0, 0.0, radius))
    return feature, f"on the line with {other.cc}, a disc {2 * radius:.2f} km wide"


def patch_feature(city, own, state, take, ring):
    return {
        "type": "Feature",
        "properties": {"fix_cc": city["country"], "fix_cname": own.cname, "fix_sid": state[0],
                       "fix_sname": state[1], "fix_take": take, "fix_sea": 0 if take else 1,
                       "fix_city": city["name"]},
        "geometry": {"type": "Polygon", "coordinates": [ring]},
    }


def main(units_path, pbf, exceptions_path, target):
    units = load_units(units_path)
    layer = Layer(units)
    units_of = {}
    for unit in units:
        units_of.setdefault(unit.cc, []).append(unit)
    exceptions = load_exceptions(exceptions_path)
    cities = selected(pbf)
    for city in cities:  # the positions the gazetteer ships
        city["lat"], city["lon"] = round(city["lat"], 4), round(city["lon"], 4)
    towns = town_grid(cities)
    patches, unpatched, excepted = [], [], 0
    for city in cities:
        cc = city["country"]
        found, km = layer.locate(city["lat"], city["lon"])
        on_line = None
        if found is not None and found.cc == cc:
            if km is None:
                on_line = unit_on_line(layer, city["lat"], city["lon"], lambda u: u.cc == cc)
            if on_line is None:
                continue
        if found is not None and (cc, found.cc) in exceptions:
            excepted += 1
            continue
        label = f"{city['name']} ({cc}, {city['population']})"
        if cc not in units_of:
            unpatched.append(f"{label}: no outline for {cc}")
            continue
        feature, note = patch_for(city, found, km is None, units_of, towns, on_line)
        if feature is None:
            unpatched.append(f"{label}: {note}")
            continue
        patches.append(feature)
        print(f"patch {label}: {note}")
    with open(target, "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": patches}, f, ensure_ascii=False)
    for line in unpatched:
        print("not patched:", line)
    print(f"{len(patches)} patches; {excepted} cities in disputed areas left as they are")


if __name__ == "__main__":
    main(*sys.argv[1:])
