#!/usr/bin/env python3
"""Sanity checks of a written regions.json: ids well formed and unique, each
state under a country of the file, and a table of known points answered
with the lookup the program uses (containment, then a 12 km coastal pass).

usage: regions_check.py <regions.json>
"""
import json
import re
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from places_geo import Region, locate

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
    # Border towns at their GeoNames positions, each in its own country and
    # state however close the border.
    (31.7587, -106.4869, "US", "US-TX", "El Paso"),
    (25.9017, -97.4975, "US", "US-TX", "Brownsville"),
    (27.5064, -99.5075, "US", "US-TX", "Laredo"),
    (27.4763, -99.5164, "MX", "MX-TAM", "Nuevo Laredo"),
    (42.3314, -83.0457, "US", "US-MI", "Detroit"),
    (42.3001, -83.0165, "CA", "CA-ON", "Windsor"),
    (32.5027, -117.0037, "MX", "MX-BCN", "Tijuana"),
    (32.7157, -117.1647, "US", "US-CA", "San Diego"),
    (48.5839, 7.7455, "FR", "FR-GES", "Strasbourg"),
    (48.5730, 7.8152, "DE", "DE-BW", "Kehl"),
    (47.5584, 7.5733, "CH", "CH-BS", "Basel"),
    (47.5933, 7.6208, "DE", "DE-BW", "Weil am Rhein"),
    (47.5921, 7.5592, "FR", "FR-GES", "Saint-Louis"),
    (47.6603, 9.1758, "DE", "DE-BW", "Konstanz"),
    (47.6505, 9.1750, "CH", "CH-TG", "Kreuzlingen"),
    (51.1552, 14.9885, "DE", "DE-SN", "Görlitz"),
    (51.1494, 15.0084, "PL", "PL-DS", "Zgorzelec"),
    # Towns on state lines, in the state GeoNames gives them.
    (38.6273, -90.1979, "US", "US-MO", "St. Louis"),
    (39.1271, -84.5144, "US", "US-OH", "Cincinnati"),
    (39.0837, -84.5085, "US", "US-KY", "Covington"),
    (32.4610, -84.9877, "US", "US-GA", "Columbus, Georgia"),
    (32.4710, -85.0008, "US", "US-AL", "Phenix City"),
    (36.5965, -82.1885, "US", "US-VA", "Bristol, Virginia"),
    (36.5951, -82.1887, "US", "US-TN", "Bristol, Tennessee"),
]


def lookup(regions, lat, lon):
    region, km = locate(regions, lat, lon)
    if region is None:
        return None, "none"
    return region.id, "inside" if km is None else f"coast {km:.1f} km"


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
