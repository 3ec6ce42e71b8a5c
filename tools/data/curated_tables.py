"""Reading and checking the hand-curated CSV tables that build_places.py and
build_ports.py turn into shipped files."""
import csv
import json
import math
import os
import re
import sys
import unicodedata

from places_geo import distance_km

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUNDLE = os.path.join(ROOT, "PlacesData", "Sitemere_PlacesData.bundle")
REGIONS_JSON = os.path.join(BUNDLE, "regions.json")
GAZETTEER_JSON = os.path.join(ROOT, "Wayvista", "resources", "gazetteer.json")

BORDER_VENUES_CSV = os.path.join(HERE, "border_venues.csv")
BORDER_VENUE_COLUMNS = ["id", "state", "note"]

SOURCE_LINE = re.compile(r"#\s*source:\s*\S", re.IGNORECASE)


def fold(text):
    decomposed = unicodedata.normalize("NFKD", text)
    return "".join(c for c in decomposed if not unicodedata.combining(c)).casefold().strip()


def read_table(path, label, columns):
    """A table's '# source:' line (None when missing), its data rows as
    (line number, {column: text}) and the problems found while reading."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().splitlines()
    problems = []
    source = next((l for l in lines if l.startswith("#") and SOURCE_LINE.match(l)), None)
    if source is None:
        problems.append(f"{label}: no '# source:' line")
    body = [(i + 1, l) for i, l in enumerate(lines) if l.strip() and not l.startswith("#")]
    if not body:
        return source, [], problems + [f"{label}: no header"]
    if next(csv.reader([body[0][1]])) != columns:
        return source, [], problems + [f"{label}: header must be {','.join(columns)}"]
    rows = []
    for number, text in body[1:]:
        values = next(csv.reader([text]))
        if len(values) != len(columns):
            problems.append(f"{label}:{number}: {len(values)} columns, want {len(columns)}")
            continue
        rows.append((number, dict(zip(columns, values))))
    return source, rows, problems


def read_border_venues(path):
    """The hand-checked states of border_venues.csv, {place id: state id},
    and the problems found while reading."""
    _, rows, problems = read_table(path, os.path.basename(path), BORDER_VENUE_COLUMNS)
    states = {}
    for number, fields in rows:
        vid, state, note = (fields[c].strip() for c in BORDER_VENUE_COLUMNS)
        where = f"{os.path.basename(path)}:{number}"
        if not re.fullmatch(r"[A-Z]{2}-[A-Z0-9]{1,3}", state) or not note:
            problems.append(f"{where}: want a state id and a note")
        elif vid in states:
            problems.append(f"{where}: {vid} listed twice")
        else:
            states[vid] = state
    return states, problems


def read_position(row):
    """Fills row.lat and row.lon from their texts; the problem, if any."""
    try:
        row.lat, row.lon = float(row.lat_text), float(row.lon_text)
        if not (math.isfinite(row.lat) and math.isfinite(row.lon)
                and -90 <= row.lat <= 90 and -180 <= row.lon <= 180):
            raise ValueError
    except ValueError:
        row.lat = row.lon = None
        return [f"bad coordinate {row.lat_text!r}, {row.lon_text!r}"]
    return []


class Gazetteer:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        columns = data["columns"]
        at = {c: columns.index(c) for c in ("name", "country", "area", "latitude", "longitude")}
        self.by_name = {}
        for city in data["cities"]:
            key = (fold(city[at["name"]]), city[at["country"]])
            self.by_name.setdefault(key, []).append(
                (city[at["latitude"]], city[at["longitude"]], city[at["area"]]))

    def nearest(self, name, country, lat, lon):
        """(km, area) of the nearest city of that name in that country, or None."""
        points = self.by_name.get((fold(name), country))
        if not points:
            return None
        return min((distance_km(lat, lon, p[0], p[1]), p[2]) for p in points)

    def nearest_km(self, name, country, lat, lon):
        found = self.nearest(name, country, lat, lon)
        return found[0] if found else None

    def city_problems(self, row, radius):
        """Whether the row's city is in the gazetteer within radius km."""
        km = self.nearest_km(row.city, row.country, row.lat, row.lon)
        if km is None:
            return [f"no gazetteer city {row.city!r} in {row.country}"]
        if km > radius:
            return [f"{km:.1f} km from gazetteer city {row.city!r} (limit {radius:g} km)"]
        return []


def refuse(problems):
    for problem in problems:
        print("refused:", problem, file=sys.stderr)
    print(f"{len(problems)} problem(s); nothing written", file=sys.stderr)
    return 1


def write_output(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, ROOT))
