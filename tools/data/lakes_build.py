#!/usr/bin/env python3
"""Builds Wayvista/resources/lakes.json from the lakes of the Micro World Data
Bank II (public domain) and checks it. Two steps, with mapshaper between them:

    python3 lakes_build.py prepare PLAKE.PNT PLAKEISLAND.PNT LAKES DRY
    mapshaper -i LAKES -erase DRY -o ERASED
    python3 lakes_build.py write ERASED VERSION OUT

The .PNT files hold records of three little-endian 16-bit integers: a code,
the latitude and the longitude in minutes of arc. A code above 5 starts a new
line (it is the line's number); 1 to 5 continue it (the code is the level of
detail the point belongs to). Every line of the lake and lake-island files is
a closed ring; rings of fewer than three points are left out.

The source draws shores to a few kilometres, so some shore towns and places
would lie in the water (the Toronto waterfront, Shedd Aquarium, Lausanne).
`prepare` writes the lakes as GeoJSON and, to DRY, the lake islands and a
disc of DRY_KM around every place of the catalog, every city of
DRY_POPULATION people or more and every point of LAND that lies in a lake;
mapshaper erases them from the lakes.

Output of `write` (format 1):

    {"format": 1, "version": "...", "s": 10000, "r": [[x0, y0, x1, y1, ...], ...]}

coordinates as integers of degrees × "s" (longitude, latitude), rings without the
closing point, holes as rings of their own: the program fills the rings by
the even-odd rule. `write` fails when a lake of WATER is missing, or when a
point of LAND, a place of the catalog or a city of DRY_POPULATION or more
lies in the water.
"""
import json
import math
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PLACES = ROOT / "PlacesData/Sitemere_PlacesData.bundle/places.json"
PORTS = ROOT / "PlacesData/Sitemere_PlacesData.bundle/ports.json"
GAZETTEER = ROOT / "Wayvista/resources/gazetteer.json"

# Points that must lie in the water (latitude, longitude, what).
WATER = [
    (43.5, -87.0, "Lake Michigan"),
    (47.7, -87.5, "Lake Superior"),
    (44.8, -82.4, "Lake Huron"),
    (42.2, -81.2, "Lake Erie"),
    (43.6, -77.8, "Lake Ontario"),
    (41.0, 51.0, "Caspian Sea"),
    (-1.0, 33.0, "Lake Victoria"),
    (53.5, 108.0, "Lake Baikal"),
    (61.0, 31.5, "Lake Ladoga"),
    (-6.0, 29.6, "Lake Tanganyika"),
]
# Points beside a lake that must stay on land.
LAND = [
    (41.85, -87.65, "Chicago"),
    (42.09, -86.48, "Saint Joseph, Michigan"),
    (43.04, -87.91, "Milwaukee"),
    (46.50, 6.63, "Lausanne"),
]
# Lakes whose shores have moved far since the source was drawn, left out
# rather than drawn over what is land now: (latitude, longitude) of a point
# in the source's lake, and why.
LEFT_OUT = [
    (45.0, 60.0, "Aral Sea: the source has its shore of the 1960s; most of it is desert now"),
    (13.2, 14.0, "Lake Chad: the source has its open water of the 1960s, many times today's"),
    (37.7, 45.5, "Lake Urmia: shrunk to a fraction since the source was drawn"),
    (52.6, 5.3, "IJsselmeer: the source's Zuiderzee takes in the Flevoland polders and Almere"),
    (31.2, 35.43, "Dead Sea, southern basin: dry, now evaporation ponds"),
]
# Written coordinates are degrees times this, as in regions.json: about
# 10 m, fine enough for the land kept around towns.
SCALE = 10000
# Cities of this size or more must not lie in a lake.
DRY_POPULATION = 10_000
# The radius of the land kept around each of them, in kilometres.
DRY_KM = 1.5


def read_rings(path):
    data = Path(path).read_bytes()
    if len(data) % 6:
        sys.exit(f"{path}: {len(data)} bytes is not a whole number of records")
    rings = []
    for offset in range(0, len(data), 6):
        code, latitude, longitude = struct.unpack_from("<hhh", data, offset)
        if code > 5:
            rings.append([])
        elif code < 1 or not rings:
            sys.exit(f"{path}: record {offset // 6} has code {code}")
        rings[-1].append((longitude, latitude))
    kept = []
    for number, ring in enumerate(rings):
        if len(ring) < 2 or ring[0] != ring[-1]:
            sys.exit(f"{path}: ring {number} does not close ({len(ring)} points)")
        if len(set(ring)) < 3:
            # A lake of two points (one in the lake file) has no area.
            print(f"{path}: ring {number} has no area; left out")
            continue
        kept.append(ring[:-1])
    return kept


def area(ring, scale=60):
    """Area in square degrees, scaled by the cosine of the latitude."""
    total = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        total += (x0 * y1 - x1 * y0) * math.cos(math.radians((y0 + y1) / 2 / scale))
    return abs(total) / 2 / scale / scale


def bounds(ring):
    xs = [x for x, _ in ring]
    ys = [y for _, y in ring]
    return min(xs), min(ys), max(xs), max(ys)


def inside(rings, latitude, longitude, scale=60):
    """Even-odd rule over every ring, in 1/scale degrees (minutes unless told)."""
    x, y = longitude * scale, latitude * scale
    count = 0
    for ring in rings:
        west, south, east, north = ring_bounds(ring)
        if not (west <= x <= east and south <= y <= north):
            continue
        for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                count += 1
    return count % 2 == 1


def must_stay_dry():
    """(latitude, longitude, what) of every point that must lie on land."""
    points = list(LAND)
    for place in json.loads(PLACES.read_text())["places"]:
        points.append((place["a"], place["o"], f"place {place['i']}"))
    for name, country, _, latitude, longitude, population in json.loads(GAZETTEER.read_text())["cities"]:
        if population < DRY_POPULATION:
            break
        points.append((latitude, longitude, f"city {name}, {country}"))
    return points


_bounds = {}


def ring_bounds(ring):
    key = id(ring)
    if key not in _bounds:
        _bounds[key] = (ring, bounds(ring))
    return _bounds[key][1]


def disc(latitude, longitude, km, sides=32):
    degrees = km / 111.195
    ring = []
    for step in range(sides + 1):
        angle = 2 * math.pi * step / sides
        ring.append([longitude + degrees * math.cos(angle) / math.cos(math.radians(latitude)),
                     latitude + degrees * math.sin(angle)])
    return {"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": [ring]}}


def polygon(ring):
    points = [[x / 60, y / 60] for x, y in ring + ring[:1]]
    return {"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": [points]}}


def collection(features):
    return json.dumps({"type": "FeatureCollection", "features": features})


def prepare(lakes_path, islands_path, lakes_out, dry_out):
    lakes = read_rings(lakes_path)
    for latitude, longitude, why in LEFT_OUT:
        found = [ring for ring in lakes if inside([ring], latitude, longitude)]
        if len(found) != 1:
            sys.exit(f"lakes: the lake to leave out at ({latitude}, {longitude}) is not one lake: {why}")
        lakes.remove(found[0])
        print("left out:", why)
    islands = read_rings(islands_path)
    dry = [polygon(ring) for ring in islands]
    wet = []
    for latitude, longitude, what in must_stay_dry():
        if inside(lakes, latitude, longitude):
            wet.append(what)
            dry.append(disc(latitude, longitude, DRY_KM))
    Path(lakes_out).write_text(collection([polygon(ring) for ring in lakes]))
    Path(dry_out).write_text(collection(dry))
    print(f"lakes: {len(lakes)} lakes, {len(islands)} islands; land kept around {len(wet)} points:")
    for what in wet:
        print("   ", what)


def read_erased(path):
    rings = []
    document = json.loads(Path(path).read_text())
    if "features" in document:
        geometries = [feature["geometry"] for feature in document["features"]]
    else:
        geometries = document["geometries"]
    for geometry in geometries:
        if not geometry:
            continue
        polygons = geometry["coordinates"] if geometry["type"] == "MultiPolygon" else [geometry["coordinates"]]
        for shape in polygons:
            for ring in shape:
                points = [(round(x * SCALE), round(y * SCALE)) for x, y in ring[:-1]]
                # Rounding may repeat a point.
                points = [p for i, p in enumerate(points) if p != points[i - 1]]
                if len(set(points)) >= 3:
                    rings.append(points)
    return rings


def check(rings):
    failures = []
    for latitude, longitude, what in WATER:
        if not inside(rings, latitude, longitude, SCALE):
            failures.append(f"{what} ({latitude}, {longitude}) is not water")
    for latitude, longitude, what in must_stay_dry():
        if inside(rings, latitude, longitude, SCALE):
            failures.append(f"{what} ({latitude}, {longitude}) lies in a lake")
    for port in json.loads(PORTS.read_text())["ports"]:
        if inside(rings, port["latitude"], port["longitude"], SCALE):
            print(f"note: the port {port['id']} {port['name']} lies in the water")
    return failures


def write(erased, version, out):
    rings = sorted(read_erased(erased), key=lambda ring: area(ring, SCALE), reverse=True)
    failures = check(rings)
    for failure in failures:
        print("lakes:", failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    document = {
        "format": 1,
        "version": version,
        "s": SCALE,
        "r": [[value for point in ring for value in point] for ring in rings],
    }
    Path(out).write_text(json.dumps(document, separators=(",", ":")) + "\n")
    points = sum(len(ring) for ring in rings)
    print(f"lakes: {len(rings)} rings, {points} points, {Path(out).stat().st_size} bytes")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "prepare":
        prepare(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "write":
        write(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
