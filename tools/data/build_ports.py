#!/usr/bin/env python3
"""Builds ports.json from the hand-curated tables tools/data/ports/ports.csv
and tools/data/ports/exceptions.csv.

Every row is checked against the shipped outlines (regions.json) and the city
gazetteer (gazetteer.json) before anything is written; any failing row stops
the build with a list of every problem. Same input, same bytes.

exceptions.csv holds the ports with no gazetteer place within CITY_RADIUS_KM
(fjord villages, terminals far from the point GeoNames gives their city):
each names the gazetteer place it is measured from, the distance it lies
from it, and why it is an exception. The distance is checked instead of the
radius, so a mistyped coordinate still fails.

usage: build_ports.py [--check] [--ports FILE] [--exceptions FILE]
                      [--regions FILE] [--gazetteer FILE] [--out FILE]
"""
import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import (BUNDLE, GAZETTEER_JSON, HERE, REGIONS_JSON, Gazetteer,
                            read_position, read_table, refuse, write_output)
from places_geo import Atlas, distance_km

# Bump when the shipped port list changes in a way users should be able to name.
DATA_VERSION = "2026.2"
FORMAT = 1

COLUMNS = ["id", "name", "country", "region", "latitude", "longitude", "city"]
EXCEPTION_COLUMNS = COLUMNS + ["km", "reason"]

# The port picker lists regions in this order; a region without ports is left out.
REGIONS = [
    "Caribbean",
    "Florida & Gulf Coast",
    "US East Coast",
    "Bermuda",
    "Canada & New England",
    "Alaska",
    "Pacific Northwest",
    "California",
    "Hawaii",
    "Mexican Riviera",
    "Panama Canal & Central America",
    "South America",
    "Northern Europe",
    "Baltic",
    "Norwegian Fjords",
    "Iberia & Atlantic Islands",
    "Mediterranean",
    "Black Sea",
    "Middle East",
    "Africa & Indian Ocean",
    "Asia",
    "Australia & New Zealand",
    "South Pacific",
]

# A port's pier lies this close to the gazetteer city it names.
CITY_RADIUS_KM = 10.0
# An exception's stated distance from its gazetteer place holds to this
# much, or to this share of the distance where that is more.
STATED_KM_SLACK = 0.5
STATED_SHARE_SLACK = 0.03
# Closer than this, two ports are one port to the cruise model.
SAME_PORT_KM = 2.0
# UN/LOCODE: the country's alpha-2 code and three letters or digits 2-9.
ID_PATTERN = re.compile(r"[A-Z]{2}[A-Z2-9]{3}")


class Row:
    def __init__(self, line, fields, table="ports.csv"):
        self.line = line
        self.table = table
        self.id = fields["id"].strip()
        self.name = fields["name"].strip()
        self.country = fields["country"].strip()
        self.region = fields["region"].strip()
        self.lat_text = fields["latitude"].strip()
        self.lon_text = fields["longitude"].strip()
        self.city = fields["city"].strip()
        # Exceptions only: the stated distance from the city, and why.
        self.km_text = fields.get("km", "").strip()
        self.reason = fields.get("reason", "").strip()
        self.exception = table != "ports.csv"
        self.lat = self.lon = None

    def where(self):
        return f"{self.table}:{self.line} {self.id or '(no id)'}"


def parse_row(row):
    """Field-level problems of one row; fills lat and lon."""
    problems = []
    if not ID_PATTERN.fullmatch(row.id):
        problems.append("id is not a UN/LOCODE (two letters of the country, three letters or digits 2-9)")
    elif row.id[:2] != row.country:
        problems.append(f"id {row.id} does not start with the country {row.country}")
    if not row.name:
        problems.append("empty name")
    if not re.fullmatch(r"[A-Z]{2}", row.country):
        problems.append(f"country {row.country!r} is not an alpha-2 code")
    if row.region not in REGIONS:
        problems.append(f"region {row.region!r} is not one of the listed regions")
    if not row.city:
        problems.append("no city")
    if row.exception:
        try:
            row.km = float(row.km_text)
            if not row.km > 0:
                raise ValueError
        except ValueError:
            problems.append(f"km {row.km_text!r} is not a positive distance")
        if not row.reason:
            problems.append("no reason")
    return problems + read_position(row)


def check_geography(row, atlas, gazetteer):
    problems = []
    country = atlas.country_at(row.lat, row.lon)
    if country != row.country:
        problems.append(f"outline says {country or 'no country'}, row says {row.country}")
    if not row.exception:
        return problems + gazetteer.city_problems(row, CITY_RADIUS_KM)
    km = gazetteer.nearest_km(row.city, row.country, row.lat, row.lon)
    if km is None:
        problems.append(f"no gazetteer city {row.city!r} in {row.country}")
    elif km <= CITY_RADIUS_KM:
        problems.append(f"{km:.1f} km from gazetteer city {row.city!r}: "
                        f"within {CITY_RADIUS_KM:g} km, so it belongs in ports.csv")
    elif abs(km - row.km) > max(STATED_KM_SLACK, STATED_SHARE_SLACK * row.km):
        problems.append(f"{km:.1f} km from gazetteer city {row.city!r}, row says {row.km:g} km")
    return problems


def state_notes(rows, atlas, gazetteer):
    """Ports that the outlines put in another state than their town: a
    photo taken on the pier names that state."""
    notes = []
    for row in rows:
        found = gazetteer.nearest(row.city, row.country, row.lat, row.lon)
        town_state = found[1] if found else ""
        state = atlas.own_state_at(row.lat, row.lon, row.country)
        if town_state and state is not None and state.id != town_state:
            notes.append(f"{row.id} {row.name}: in {state.id}, its town {row.city} in {town_state}")
    return notes


def check_ids(rows):
    problems, first = [], {}
    for row in rows:
        if row.id in first:
            problems.append(f"{row.where()}: id already used by {first[row.id].where()}")
        else:
            first[row.id] = row
    return problems


def check_pairs(rows):
    """Ports the cruise model would take for one port."""
    problems = []
    for i, row in enumerate(rows):  # a few hundred ports: every pair is cheap
        for other in rows[i + 1:]:
            km = distance_km(row.lat, row.lon, other.lat, other.lon)
            if km < SAME_PORT_KM:
                problems.append(f"{row.where()}: {km:.2f} km from {other.where()}; "
                                f"ports under {SAME_PORT_KM:g} km apart are one port")
    return problems


def port_record(row):
    return {"id": row.id, "name": row.name, "country": row.country, "region": row.region,
            "latitude": float(row.lat_text), "longitude": float(row.lon_text)}


def build(args):
    _, table, problems = read_table(args.ports, "ports.csv", COLUMNS)
    rows = [Row(number, fields) for number, fields in table]
    _, table, exception_problems = read_table(args.exceptions, "exceptions.csv", EXCEPTION_COLUMNS)
    problems += exception_problems
    # Exceptions follow the table's rows of their region.
    rows += [Row(number, fields, "exceptions.csv") for number, fields in table]
    atlas = Atlas(args.regions)
    gazetteer = Gazetteer(args.gazetteer)
    good = []
    for row in rows:
        row_problems = parse_row(row)
        if not row_problems:
            row_problems = check_geography(row, atlas, gazetteer)
        problems += [f"{row.where()}: {p}" for p in row_problems]
        if row.lat is not None:
            good.append(row)  # positioned rows take part in the distance check
    problems += check_ids(rows) + check_pairs(good)
    notes = state_notes(good, atlas, gazetteer)
    print(f"ports in another state than their town: {len(notes)}")
    for note in notes:
        print("  " + note)
    if problems:
        return refuse(problems)
    # Region by region in the picker's order; within a region, table order.
    ordered = sorted(rows, key=lambda r: REGIONS.index(r.region))
    regions = [r for r in REGIONS if any(row.region == r for row in rows)]
    document = {"format": FORMAT, "version": DATA_VERSION, "regions": regions,
                "ports": [port_record(r) for r in ordered]}
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":")) + "\n"
    print(f"{len(rows)} ports in {len(regions)} regions, "
          f"{sum(r.exception for r in rows)} of them exceptions to the city radius")
    if args.check:
        return 0
    write_output(args.out, text)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ports", default=os.path.join(HERE, "ports", "ports.csv"))
    parser.add_argument("--exceptions", default=os.path.join(HERE, "ports", "exceptions.csv"))
    parser.add_argument("--regions", default=REGIONS_JSON)
    parser.add_argument("--gazetteer", default=GAZETTEER_JSON)
    parser.add_argument("--out", default=os.path.join(BUNDLE, "ports.json"))
    parser.add_argument("--check", action="store_true", help="check the table, write nothing")
    return build(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
