#!/usr/bin/env python3
"""Write regions.json from the dissolved country and state layers.

usage: regions_write.py <countries.geojson> <states.geojson> <version> <scale> <out.json>

Format: {"v": version, "s": scale, "r": [{"i": id, "n": name, "k": "c"|"s",
"p": [[x0, y0, x1, y1, ...], ...]}]} with x = round(longitude * scale) and
y = round(latitude * scale). Every ring of every polygon, holes included, is
one entry of "p": lookups use the even-odd rule, so a hole cancels its area.
Countries come first, then states, each sorted by id.
"""
import json
import sys


def split_at_antimeridian(ring):
    """Rings that jump across the 180° meridian are cut into an eastern and a
    western piece so that each stays a plain polygon in degrees."""
    if not any(abs(b[0] - a[0]) > 180 for a, b in zip(ring, ring[1:] + ring[:1])):
        return [ring]
    # Unwrap to a continuous longitude, then clip against x = 180 (or -180).
    unwrapped = [list(ring[0])]
    for x, y in ring[1:]:
        px = unwrapped[-1][0]
        while x - px > 180:
            x -= 360
        while x - px < -180:
            x += 360
        unwrapped.append([x, y])
    line = 180.0 if max(p[0] for p in unwrapped) > 180 else -180.0
    # The piece beyond the line is moved back by a full turn.
    inner = clip(unwrapped, line, keep_below=line > 0)
    outer = clip(unwrapped, line, keep_below=line < 0)
    shift = -360.0 if line > 0 else 360.0
    outer = [[x + shift, y] for x, y in outer]
    return [r for r in (inner, outer) if len(r) >= 3]


def clip(ring, line, keep_below):
    """Sutherland-Hodgman clip of a ring against the vertical line x = line."""
    def inside(p):
        return p[0] <= line if keep_below else p[0] >= line
    out = []
    for i, current in enumerate(ring):
        previous = ring[i - 1]
        if inside(current):
            if not inside(previous):
                out.append(crossing(previous, current, line))
            out.append(current)
        elif inside(previous):
            out.append(crossing(previous, current, line))
    return out


def crossing(a, b, line):
    t = (line - a[0]) / (b[0] - a[0])
    return [line, a[1] + t * (b[1] - a[1])]


def rings_of(geometry):
    if geometry is None:
        return []
    if geometry["type"] == "Polygon":
        polygons = [geometry["coordinates"]]
    elif geometry["type"] == "MultiPolygon":
        polygons = geometry["coordinates"]
    else:
        raise ValueError("unexpected geometry " + geometry["type"])
    rings = []
    for polygon in polygons:
        for ring in polygon:
            if ring and ring[0] == ring[-1]:
                ring = ring[:-1]  # the closing point is implied
            rings.extend(split_at_antimeridian([list(p[:2]) for p in ring]))
    return rings


def encode(rings, scale):
    encoded = []
    for ring in rings:
        flat = []
        for x, y in ring:
            point = [round(x * scale), round(y * scale)]
            if len(flat) >= 2 and flat[-2:] == point:
                continue  # rounding merged two neighbours
            flat.extend(point)
        if len(flat) >= 6:
            encoded.append(flat)
    return encoded


def rows_of(path, id_key, name_key, kind, scale):
    with open(path, encoding="utf-8") as f:
        features = json.load(f)["features"]
    rows = []
    for feature in features:
        props = feature["properties"]
        rings = encode(rings_of(feature["geometry"]), scale)
        if rings:
            rows.append({"i": props[id_key], "n": props[name_key], "k": kind, "p": rings})
    return sorted(rows, key=lambda row: row["i"])


def main(countries, states, version, scale, target):
    scale = int(scale)
    rows = rows_of(countries, "cc", "cname", "c", scale) + rows_of(states, "sid", "sname", "s", scale)
    with open(target, "w", encoding="utf-8") as f:
        json.dump({"v": version, "s": scale, "r": rows}, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    print(f"{sum(r['k'] == 'c' for r in rows)} countries, {sum(r['k'] == 's' for r in rows)} states")


if __name__ == "__main__":
    main(*sys.argv[1:])
