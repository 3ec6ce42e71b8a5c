#!/usr/bin/env python3
"""Builds places.json from the hand-curated tables in tools/data/places/.

Every row is checked against the shipped outlines (regions.json) and the city
gazetteer (gazetteer.json) before anything is written; any failing row stops
the build with a list of every problem. Same input, same bytes.

usage: build_places.py [--check] [--places DIR] [--regions FILE]
                       [--gazetteer FILE] [--out FILE]
"""
import argparse
import hashlib
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import (BORDER_VENUES_CSV, BUNDLE, GAZETTEER_JSON, HERE, REGIONS_JSON, Gazetteer,
                            read_border_venues, read_position, read_table, refuse, write_output)
from places_geo import Atlas, distance_km

# Bump when the shipped catalog changes in a way users should be able to name.
DATA_VERSION = "2026.2"

COLUMNS = ["id", "name", "latitude", "longitude", "country", "kinds", "tenants", "flags", "city"]
KINDS = ["zoo", "aquarium", "park", "venue"]
LEAGUES = ["mlb", "nfl", "fbs", "nba", "wnba", "nhl", "mls", "epl", "bundesliga", "laliga",
           "seriea", "ligue1", "f1"]
FLAGS = "uw"

# How far a place may lie from the gazetteer city it names.
CITY_RADIUS_KM = {"venue": 15.0, "f1": 40.0, "zoo": 30.0, "aquarium": 30.0}
# Two places of one kind closer than this are one place.
SAME_PLACE_KM = 0.3

# Tables whose rows come first in the file, in this order; any other table
# follows in name order. Shared venues list their tenants in league order.
TABLE_ORDER = ["mlb", "nfl", "ncaa-fbs", "nba", "wnba", "nhl", "mls", "premier-league",
               "bundesliga", "la-liga", "serie-a", "ligue-1", "formula-1", "us-national-parks",
               "world-parks", "zoos", "aquariums"]

ID_PATTERNS = [
    (re.compile(r"nps:[a-z]{4}"), "park with flag u"),
    (re.compile(r"(venue|f1|zoo|aq|park):[a-z0-9]+(-[a-z0-9]+)*"), "prefixed slug"),
]


class Row:
    def __init__(self, table, line, fields):
        self.table, self.line = table, line
        self.id = fields["id"].strip()
        self.name = fields["name"].strip()
        self.lat_text = fields["latitude"].strip()
        self.lon_text = fields["longitude"].strip()
        self.country = fields["country"].strip()
        self.kinds = [k.strip() for k in fields["kinds"].split(";") if k.strip()]
        self.tenant_text = fields["tenants"].strip()
        self.flags = fields["flags"].strip()
        self.city = fields["city"].strip()
        self.tenants = []
        self.lat = self.lon = None

    def where(self):
        return f"{self.table}:{self.line} {self.id or '(no id)'}"


def read_tables(places_dir):
    """Every table's rows, tables in TABLE_ORDER then by name; problems found
    while reading (bad header, missing source line) are returned too."""
    names = sorted(n[:-4] for n in os.listdir(places_dir) if n.endswith(".csv"))
    order = [n for n in TABLE_ORDER if n in names] + [n for n in names if n not in TABLE_ORDER]
    rows, problems, sources = [], [], {}
    for name in order:
        source, table, table_problems = read_table(
            os.path.join(places_dir, name + ".csv"), name + ".csv", COLUMNS)
        sources[name] = source
        problems += table_problems
        rows += [Row(name + ".csv", number, fields) for number, fields in table]
    return rows, problems, sources


def parse_row(row):
    """Field-level problems of one row; fills lat, lon and tenants."""
    problems = []
    if not any(p.fullmatch(row.id) for p, _ in ID_PATTERNS):
        problems.append("id is not a prefixed slug (venue:, f1:, zoo:, aq:, park:, nps:xxxx)")
    if not row.name:
        problems.append("empty name")
    problems += read_position(row)
    if not re.fullmatch(r"[A-Z]{2}", row.country):
        problems.append(f"country {row.country!r} is not an alpha-2 code")
    if not row.kinds:
        problems.append("no kind")
    for kind in row.kinds:
        if kind not in KINDS:
            problems.append(f"unknown kind {kind!r}")
    if any(c not in FLAGS for c in row.flags):
        problems.append(f"unknown flag in {row.flags!r}")
    for pair in filter(None, (p.strip() for p in row.tenant_text.split(";"))):
        team, sep, league = pair.rpartition(":")
        if not sep or not team.strip() or league.strip() not in LEAGUES:
            problems.append(f"bad tenant {pair!r} (want team:league)")
        else:
            row.tenants.append((team.strip(), league.strip()))
    if row.tenants and "venue" not in row.kinds:
        problems.append("tenants on a place that is not a venue")
    if "venue" in row.kinds and not row.tenants:
        problems.append("venue without tenants")
    if row.id.startswith("nps:") != ("u" in row.flags):
        problems.append("ids 'nps:' and flag u go together")
    if "u" in row.flags and "park" not in row.kinds:
        problems.append("flag u on a place that is not a park")
    if not row.city and not ("park" in row.kinds and "u" not in row.flags):
        problems.append("no city")
    return problems


def city_radius(row):
    if any(league == "f1" for _, league in row.tenants):
        return CITY_RADIUS_KM["f1"]
    radii = [CITY_RADIUS_KM[k] for k in row.kinds if k in CITY_RADIUS_KM]
    return max(radii) if radii else None


def load_exceptions(places_dir):
    path = os.path.join(places_dir, "exceptions.json")
    if not os.path.exists(path):
        return {}, {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    # id -> the state whose name becomes the area ("" for none)
    outline = {e["id"]: e.get("state", "") for e in data.get("outline", []) if e.get("reason")}
    neighbours = {frozenset(e["ids"]): e["reason"] for e in data.get("neighbours", [])}
    return outline, neighbours


def check_state(row, atlas, gazetteer, border_states, outline_exceptions, notes):
    """A place lies in the state of its gazetteer town (GeoNames' own where it
    maps to a state), unless border_venues.csv gives its state by hand; the
    outlines must put it there both for the catalog's area and for a photo
    taken at it. Places in another state than their town are noted."""
    if row.id in outline_exceptions:
        return []
    if "park" in row.kinds and not city_radius(row):
        town_state = row.city if "-" in row.city else ""  # a US park names its state
    else:
        found = gazetteer.nearest(row.city, row.country, row.lat, row.lon)
        town_state = found[1] if found else ""
    listed = border_states.get(row.id)
    want = listed or town_state
    if not want:
        return []
    own = atlas.own_state_at(row.lat, row.lon, row.country)
    own = own.id if own else "none"
    if listed and listed != town_state:
        notes.append(f"{row.id}: in {listed}, its town {row.city} in {town_state or 'none'} "
                     "(border_venues.csv)")
    problems = []
    if own != want:
        problems.append(f"outline says state {own}, " +
                        (f"border_venues.csv says {listed}" if listed else
                         f"its town {row.city} lies in {town_state}; list the place with its true "
                         "state in border_venues.csv"))
    elif atlas.state_at(row.lat, row.lon) != want:
        problems.append(f"a photo here lies in {atlas.state_at(row.lat, row.lon)}, not {want}")
    return problems


def check_geography(row, atlas, gazetteer, outline_exceptions):
    """The outline and gazetteer checks of one parsed row."""
    problems = []
    listed = row.id in outline_exceptions
    country = atlas.country_at(row.lat, row.lon)
    if country != row.country and not listed:
        problems.append(f"outline says {country or 'no country'}, row says {row.country}")
    if "park" in row.kinds and not city_radius(row):
        # Parks have no city; a US park names its state (or its territory's code).
        if row.city and listed:
            if outline_exceptions[row.id] != row.city and "-" in row.city:
                problems.append(f"exceptions.json gives state {outline_exceptions[row.id]!r}, row says {row.city}")
        elif row.city:
            if "-" in row.city:
                state = atlas.state_at(row.lat, row.lon)
                if state != row.city:
                    problems.append(f"outline says state {state or 'none'}, row says {row.city}")
            elif row.city != row.country:
                problems.append(f"park names {row.city}, which is neither a state nor its country")
        return problems
    return problems + gazetteer.city_problems(row, city_radius(row))


def merge(rows):
    """One place per id. Rows that share an id across tables must agree on
    name, country, city and position; tenants, kinds and flags add up."""
    places, by_id, problems, seen_in_table = [], {}, [], set()
    for row in rows:
        if (row.table, row.id) in seen_in_table:
            problems.append(f"{row.where()}: id repeated in its table")
            continue
        seen_in_table.add((row.table, row.id))
        first = by_id.get(row.id)
        if first is None:
            place = {"row": row, "tenants": list(row.tenants), "kinds": set(row.kinds),
                     "flags": set(row.flags)}
            by_id[row.id] = place
            places.append(place)
            continue
        other = first["row"]
        if (row.name, row.country, row.city) != (other.name, other.country, other.city) \
                or distance_km(row.lat, row.lon, other.lat, other.lon) >= SAME_PLACE_KM:
            problems.append(f"{row.where()}: same id as {other.where()} but not the same place")
            continue
        first["tenants"] += [t for t in row.tenants if t not in first["tenants"]]
        first["kinds"] |= set(row.kinds)
        first["flags"] |= set(row.flags)
    return places, problems


def check_neighbours(places, neighbour_exceptions):
    """Two places sharing a kind under SAME_PLACE_KM apart are one place."""
    problems = []
    cell = SAME_PLACE_KM / 111.0 * 2
    grid = {}
    for place in places:
        row = place["row"]
        key = (int(row.lat // cell), int(row.lon // cell))
        grid.setdefault(key, []).append(place)
    for place in places:
        row = place["row"]
        ky, kx = int(row.lat // cell), int(row.lon // cell)
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                for other in grid.get((ky + dy, kx + dx), []):
                    orow = other["row"]
                    if orow.id <= row.id or not (place["kinds"] & other["kinds"]):
                        continue
                    km = distance_km(row.lat, row.lon, orow.lat, orow.lon)
                    if km < SAME_PLACE_KM and frozenset((row.id, orow.id)) not in neighbour_exceptions:
                        problems.append(f"{row.where()}: {km * 1000:.0f} m from {orow.where()}; "
                                        "make it one place with several tenants")
    return problems


def place_record(place, atlas, outline_exceptions):
    row = place["row"]
    record = {"i": row.id, "n": row.name, "a": float(row.lat_text), "o": float(row.lon_text)}
    if row.country:
        record["c"] = row.country
    if row.id in outline_exceptions:
        area = atlas.state_name(outline_exceptions[row.id])
    else:
        area = atlas.state_name_at(row.lat, row.lon, row.country)
    if area:
        record["r"] = area
    record["k"] = [k for k in KINDS if k in place["kinds"]]
    tenants = sorted(place["tenants"], key=lambda t: LEAGUES.index(t[1]))
    if tenants:
        record["t"] = [[team, league] for team, league in tenants]
    flags = "".join(c for c in FLAGS if c in place["flags"])
    if flags:
        record["f"] = flags
    return record


def build(args):
    rows, problems, _ = read_tables(args.places)
    outline_exceptions, neighbour_exceptions = load_exceptions(args.places)
    border_states, border_problems = read_border_venues(args.border_venues)
    problems += border_problems
    atlas = Atlas(args.regions)
    gazetteer = Gazetteer(args.gazetteer)
    good, notes, state_checked = [], [], set()
    for row in rows:
        row_problems = parse_row(row)
        if row.lat is not None and not row_problems:
            row_problems = check_geography(row, atlas, gazetteer, outline_exceptions)
        if not row_problems and row.id not in state_checked:
            state_checked.add(row.id)  # a venue shared by leagues is checked once
            row_problems = check_state(row, atlas, gazetteer, border_states, outline_exceptions, notes)
        problems += [f"{row.where()}: {p}" for p in row_problems]
        if not row_problems:
            good.append(row)
    seen = set()
    for row in rows:
        if (row.table, row.id) in seen and row not in good:
            problems.append(f"{row.where()}: id repeated in its table")
        seen.add((row.table, row.id))
    places, merge_problems = merge(good)
    problems += merge_problems + check_neighbours(places, neighbour_exceptions)
    known = {row.id for row in rows}
    problems += [f"border_venues.csv: {i} is not in any table" for i in border_states if i not in known]
    problems += [f"exceptions.json: {i} is not in any table" for i in outline_exceptions if i not in known]
    problems += [f"exceptions.json: {'/'.join(sorted(ids))} is not in the tables"
                 for ids in neighbour_exceptions if not ids <= known]
    print(f"places in another state than their town: {len(notes)}, each listed in border_venues.csv")
    for note in notes:
        print("  " + note)
    if problems:
        return refuse(problems)
    records = [place_record(p, atlas, outline_exceptions) for p in places]
    body = json.dumps(records, ensure_ascii=False, separators=(",", ":"))
    built = hashlib.sha256(body.encode("utf-8")).hexdigest()[:12]
    document = {"format": 1, "version": DATA_VERSION, "built": built, "places": records}
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":")) + "\n"
    summary = {}
    for p in places:
        for t in p["tenants"]:
            summary.setdefault(t[1], set()).add(t[0])
    print(f"{len(places)} places from {len(rows)} rows; "
          + ", ".join(f"{lg} {len(summary[lg])}" for lg in LEAGUES if lg in summary))
    if args.check:
        return 0
    write_output(args.out, text)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--places", default=os.path.join(HERE, "places"))
    parser.add_argument("--regions", default=REGIONS_JSON)
    parser.add_argument("--gazetteer", default=GAZETTEER_JSON)
    parser.add_argument("--border-venues", default=BORDER_VENUES_CSV)
    parser.add_argument("--out", default=os.path.join(BUNDLE, "places.json"))
    parser.add_argument("--check", action="store_true", help="check the tables, write nothing")
    return build(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
