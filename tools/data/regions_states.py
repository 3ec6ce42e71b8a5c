#!/usr/bin/env python3
"""Find the towns that the country-corrected outlines put in the wrong state
of their own country, and write the patches that move them to their
GeoNames state; likewise the hand-checked venues of border_venues.csv.

usage: regions_states.py <units.geojson> <corrected.geojson> <cities.pbf>
                         <border_venues.csv> <places dir> <states-map.json> <patches.geojson>

units.geojson (regions_prepare.py) carries each unit's GeoNames code, from
which geonames_states.py makes the map of codes to states; it is written to
states-map.json for the gazetteer and the checks. corrected.geojson is the
layer after the country patches, which the state patches are measured
against.

A patch is made as for a border town in the wrong country: the land within
PATCH_WIDTH_KM of the line from the town to the nearest point of its own
state, and PATCH_MARGIN_KM beyond, narrowed so that it never takes in a town
or a listed venue of another state. The land of the patch that lies in the
town's country moves to its state; the land of other countries stays. A
town farther than MAX_PATCH_KM from its state is reported, never patched; a
town in its state but on the line with another gets a small disc, as for
countries. Venues take narrower patches: they are points, not towns, and
often lie on a riverfront facing a city of the other state.

Each patch carries fix_cc, fix_cname, fix_sid, fix_sname (the new owner),
fix_sea (1 when the point lies off every outline, so the patch may take the
sea) and fix_city.
"""
import json
import math
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import read_border_venues as read_border_venues_table
from gazetteer_build import selected
from geonames_states import build_map, true_state, unit_codes, write_map
from places_geo import COASTAL_MARGIN_KM, Layer
from regions_corrections import (MAX_PATCH_KM, ON_LINE_PATCH_KM, PATCH_MARGIN_KM, PATCH_WIDTH_KM, Local,
                                 capsule, load_units, near, nearest_point, segment_distance, unit_on_line)

# Half the width of a venue's patch: enough to outlast simplification and
# rounding around the venue's point, too little to take the far bank.
VENUE_WIDTH_KM = 0.35
# Twin towns on a state line (Bristol, Virginia and Tennessee, 160 m apart)
# leave room for only a narrow patch; the simplification keeps the border
# unsimplified next to a point this close to it, so narrow patches outlast it.
MIN_STATE_PATCH_WIDTH_KM = 0.05


def read_border_venues(table_path, places_dir):
    """[(id, name, lat, lon, cc, state id)] of the hand-checked table, with the
    positions of the place tables; exits on a malformed table or unknown id."""
    from build_places import parse_row, read_tables
    states, problems = read_border_venues_table(table_path)
    places = {}
    for row in read_tables(places_dir)[0]:
        if not parse_row(row):
            places.setdefault(row.id, row)
    venues = []
    for vid, state in states.items():
        place = places.get(vid)
        if place is None:
            problems.append(f"border venue {vid} is not in the place tables")
        elif not state.startswith(place.country + "-"):
            problems.append(f"border venue {vid}: {state} is not a state of {place.country}")
        else:
            venues.append((place.id, place.name, place.lat, place.lon, place.country, state))
    if problems:
        for problem in problems:
            print("refused:", problem, file=sys.stderr)
        sys.exit(1)
    return venues


def patch_for(point, target, width, units_of_state, blockers):
    """The patch that moves the point (label, lat, lon, found, contained,
    on_line) from the unit found there to the state target: (feature, note),
    or (None, why not). A point already in its state but on the line with
    another gets a small disc. blockers: the points that must stay out of it
    (lat, lon)."""
    label, lat, lon, found, contained, on_line = point
    local = Local(lat, lon)
    if on_line:
        unit, bx, by, width = found, 0.0, 0.0, min(width, ON_LINE_PATCH_KM)
    else:
        own = units_of_state.get(target, [])
        nearest = nearest_point(near(own, lat, lon, MAX_PATCH_KM), local, MAX_PATCH_KM)
        if nearest is None or nearest[3] > MAX_PATCH_KM:
            return None, f"over {MAX_PATCH_KM:g} km from {target}"
        px, py, unit, distance = nearest
        scale = (distance + PATCH_MARGIN_KM) / distance if distance > 0 else 1.0
        bx, by = px * scale, py * scale
    for other_lat, other_lon in blockers:
        ox, oy = local.to_km(other_lat, other_lon)
        if abs(ox) < 20 and abs(oy) < 20:
            width = min(width, segment_distance(ox, oy, bx, by) / 2)
    if width < MIN_STATE_PATCH_WIDTH_KM:
        return None, f"a town or venue of another state lies in the way ({2 * width:.2f} km)"
    feature = {
        "type": "Feature",
        "properties": {"fix_cc": unit.cc, "fix_cname": unit.cname, "fix_sid": unit.sid,
                       "fix_sname": unit.sname, "fix_sea": 0 if contained else 1, "fix_city": label},
        "geometry": {"type": "Polygon", "coordinates": [capsule(local, bx, by, width)]},
    }
    if on_line:
        return feature, f"on the line with {on_line}, a disc {2 * width:.2f} km wide"
    where = found.sid or found.cc if found else "the sea"
    return feature, f"{math.hypot(bx, by):.2f} km long, {2 * width:.2f} km wide, from {where} to {target}"


def rival_near(layer, lat, lon, state):
    """Whether an outline of another state (or country) comes within the
    coastal margin of a point that lies off every outline: the simplified
    coast may then bring it nearer than the point's own state."""
    cells = [(math.floor(lon) + dx, math.floor(lat) + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    for index in sorted({i for cell in cells for i in layer.cells.get(cell, ())}):
        unit = layer.regions[index]
        if unit.sid != state and unit.edge_distance_km(lon, lat, COASTAL_MARGIN_KM) <= COASTAL_MARGIN_KM:
            return True
    return False


def needs_patch(layer, found, contained, lat, lon, cc, state):
    """Whether the point at (lat, lon), found in the unit found, must be
    moved to the state of its country: False, True, or, for a point in its
    state but on the line with another, the other state's id."""
    if found is None or found.cc != cc:
        return False  # in no country, or in another: the country patches' part
    if found.sid != state:
        return True
    if not contained:
        return rival_near(layer, lat, lon, state)
    other = unit_on_line(layer, lat, lon, lambda u: u.cc != cc or u.sid == state)
    return other.sid if other is not None else False


def main(units_path, corrected_path, pbf, venues_path, places_dir, map_path, target):
    with open(units_path, encoding="utf-8") as f:
        codes = unit_codes(json.load(f)["features"])
    units = load_units(corrected_path)
    layer = Layer(units)
    units_of_state = {}
    for unit in units:
        if unit.sid:
            units_of_state.setdefault(unit.sid, []).append(unit)

    towns = selected(pbf)
    for town in towns:  # the positions the gazetteer ships
        town["lat"], town["lon"] = round(town["lat"], 4), round(town["lon"], 4)
        town["found"], km = layer.locate(town["lat"], town["lon"])
        town["contained"] = km is None

    def state_at(town):
        found = town["found"]
        return found.sid if found is not None and found.cc == town["country"] else ""

    mapping, left_out = build_map(codes, towns, state_at)
    write_map(map_path, mapping, left_out)
    venues = read_border_venues(venues_path, places_dir)

    # Who must stay where it is: every town by its true state (its outline's
    # where GeoNames gives none) and every listed venue by its table.
    keep = [(t["lat"], t["lon"], true_state(t, mapping) or state_at(t)) for t in towns]
    keep += [(lat, lon, state) for _, _, lat, lon, _, state in venues]

    grid = {}
    for lat, lon, state in keep:
        grid.setdefault((math.floor(lat), math.floor(lon)), []).append((lat, lon, state))

    todo = []
    for town in towns:
        cc, state = town["country"], true_state(town, mapping)
        if not state.startswith(cc + "-"):
            continue
        need = needs_patch(layer, town["found"], town["contained"], town["lat"], town["lon"], cc, state)
        if not need:
            continue
        label = f"{town['name']} ({cc}, {town['population']})"
        on_line = need if isinstance(need, str) else ""
        todo.append(((label, town["lat"], town["lon"], town["found"], town["contained"], on_line),
                     state, PATCH_WIDTH_KM))
    for vid, name, lat, lon, cc, state in venues:
        found, km = layer.locate(lat, lon)
        if found is not None and found.cc != cc:
            print(f"not patched: {name} ({vid}): in {found.cc}, not {cc}")
            continue
        need = needs_patch(layer, found, km is None, lat, lon, cc, state)
        if not need:
            continue
        on_line = need if isinstance(need, str) else ""
        todo.append(((f"{name} ({vid})", lat, lon, found, km is None, on_line), state, VENUE_WIDTH_KM))

    patches, unpatched = [], []
    for point, state, width in todo:
        cy, cx = math.floor(point[1]), math.floor(point[2])
        blockers = [(lat, lon) for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                    for lat, lon, other in grid.get((cy + dy, cx + dx), ())
                    if other != state and (lat, lon) != (point[1], point[2])]
        feature, note = patch_for(point, state, width, units_of_state, blockers)
        if feature is None:
            unpatched.append(f"{point[0]}: {note}")
            continue
        patches.append(feature)
        print(f"patch {point[0]}: {note}")
    with open(target, "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": patches}, f, ensure_ascii=False)
    for line in unpatched:
        print("not patched:", line)
    print(f"{len(mapping)} GeoNames codes map to states, {len(left_out)} do not; "
          f"{len(patches)} state patches, {len(unpatched)} not patched")


if __name__ == "__main__":
    main(*sys.argv[1:])
