#!/usr/bin/env python3
"""Sanity checks of a written regions.json: ids well formed and unique, each
state under a country of the file, and a table of known points answered
with the lookup the program uses (containment, then a 12 km coastal pass).

usage: regions_check.py <regions.json>
"""
import json
import math
import re
import sys

COASTAL_MARGIN_KM = 12.0

# (latitude, longitude, country, state or None)
KNOWN_POINTS = [
    (44.60, -110.50, "US", "US-WY", "Yellowstone"),
    (51.5074, -0.1278, "GB", "GB-ENG", "central London"),
    (55.9533, -3.1883, "GB", "GB-SCT", "Edinburgh"),
    (51.4816, -3.1791, "GB", "GB-WLS", "Cardiff"),
    (54.5973, -5.9301, "GB", "GB-NIR", "Belfast"),
    (24.5551, -81.7800, "US", "US-FL", "Key West"),
    (24.5300, -81.7800, "US", "US-FL", "off Key West, coastal pass"),
    (36.4166, 25.4322, "GR", None, "Santorini"),
    (48.8566, 2.3522, "FR", "FR-IDF", "Paris"),
    (41.9028, 12.4964, "IT", "IT-62", "Rome"),
    (40.4168, -3.7038, "ES", "ES-MD", "Madrid"),
    (39.5696, 2.6502, "ES", "ES-IB", "Palma"),
    (28.1235, -15.4363, "ES", "ES-CN", "Las Palmas"),
    (-17.7134, 178.0650, "FJ", None, "Viti Levu"),
    (65.0, -175.0, "RU", None, "Chukotka west of the date line"),
    (4.9224, -52.3135, "GF", None, "Cayenne"),
    (35.6762, 139.6503, "JP", None, "Tokyo"),
    (-33.8688, 151.2093, "AU", "AU-NSW", "Sydney"),
    (0.0, -30.0, None, None, "mid-Atlantic"),
]


class Region:
    def __init__(self, row, scale):
        self.id, self.name, self.kind = row["i"], row["n"], row["k"]
        self.rings = [[(r[j] / scale, r[j + 1] / scale) for j in range(0, len(r) - 1, 2)]
                      for r in row["p"]]
        self.boxes = [box(r) for r in self.rings]
        self.bounds = (min(b[0] for b in self.boxes), min(b[1] for b in self.boxes),
                       max(b[2] for b in self.boxes), max(b[3] for b in self.boxes))

    def contains(self, x, y):
        if not in_box(self.bounds, x, y):
            return False
        inside = False
        for ring, b in zip(self.rings, self.boxes):
            if len(ring) < 3 or not in_box(b, x, y):
                continue
            j = len(ring) - 1
            for i in range(len(ring)):
                (xi, yi), (xj, yj) = ring[i], ring[j]
                if (yi > y) != (yj > y) and x < (y - yi) * (xj - xi) / (yj - yi) + xi:
                    inside = not inside
                j = i
        return inside

    def edge_distance_km(self, x, y, within):
        kx = 111.32 * math.cos(math.radians(y))
        ky = 110.57
        mx, my = within / max(1.0, kx), within / ky
        best = math.inf
        for ring, b in zip(self.rings, self.boxes):
            if len(ring) < 2 or not (b[0] - mx <= x <= b[2] + mx and b[1] - my <= y <= b[3] + my):
                continue
            for k in range(len(ring)):
                ax, ay = (ring[k - 1][0] - x) * kx, (ring[k - 1][1] - y) * ky
                dx, dy = (ring[k][0] - x) * kx - ax, (ring[k][1] - y) * ky - ay
                dd = dx * dx + dy * dy
                t = 0.0 if dd == 0 else min(1.0, max(0.0, -(ax * dx + ay * dy) / dd))
                best = min(best, math.hypot(ax + t * dx, ay + t * dy))
        return best


def box(ring):
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    return (min(xs), min(ys), max(xs), max(ys))


def in_box(b, x, y):
    return b[0] <= x <= b[2] and b[1] <= y <= b[3]


def lookup(regions, lat, lon):
    for region in regions:
        if region.contains(lon, lat):
            return region.id, "inside"
    mx = COASTAL_MARGIN_KM / max(1.0, 111.32 * math.cos(math.radians(lat)))
    my = COASTAL_MARGIN_KM / 110.57
    best = None
    for region in regions:
        b = region.bounds
        if not (b[0] - mx <= lon <= b[2] + mx and b[1] - my <= lat <= b[3] + my):
            continue
        d = region.edge_distance_km(lon, lat, COASTAL_MARGIN_KM)
        if d <= COASTAL_MARGIN_KM and (best is None or d < best[1]):
            best = (region.id, d)
    return (best[0], f"coast {best[1]:.1f} km") if best else (None, "none")


def main(path):
    with open(path, encoding="utf-8") as f:
        atlas = json.load(f)
    scale = atlas["s"]
    rows = atlas["r"]
    problems = []
    ids = [r["i"] for r in rows]
    if len(ids) != len(set(ids)):
        problems.append("duplicate ids")
    countries = [Region(r, scale) for r in rows if r["k"] != "s"]
    states = [Region(r, scale) for r in rows if r["k"] == "s"]
    country_ids = {c.id for c in countries}
    for c in countries:
        if not re.fullmatch(r"[A-Z]{2}", c.id):
            problems.append(f"country id {c.id}")
    for s in states:
        if not re.fullmatch(r"[A-Z]{2}-[A-Z0-9]{1,3}", s.id) or s.id[:2] not in country_ids:
            problems.append(f"state id {s.id}")
    for row in rows:
        if any(not isinstance(v, int) for ring in row["p"] for v in ring):
            problems.append(f"non-integer coordinate in {row['i']}")
    for lat, lon, country, state, label in KNOWN_POINTS:
        got_country, how_c = lookup(countries, lat, lon)
        got_state, how_s = lookup(states, lat, lon)
        ok = got_country == country and (state is None or got_state == state)
        print(f"{'ok ' if ok else 'BAD'} {label}: {got_country} ({how_c}), {got_state} ({how_s})")
        if not ok:
            problems.append(label)
    for problem in problems:
        print("problem:", problem)
    print(f"{len(countries)} countries, {len(states)} states, "
          f"{sum(len(r) for row in rows for r in row['p']) // 2} points")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
