#!/usr/bin/env python3
"""Check the shipped outlines against GeoNames town by town, and the shipped
gazetteer against both. Prints its figures on every run.

usage: cities_check.py <regions.json> <gazetteer.json> <cities.pbf>
                       <states-map.json> [exceptions.json]

Every town of the gazetteer is looked up in the shipped outlines with the
lookup the program uses (containment, then the 12 km coastal margin): for
its GeoNames country, and, where its GeoNames area maps to a state
(geonames_states.py; states-map.json is written by regions_states.py), for
that state. Fails (exit status 1) when

  - a town of CHECKED_POPULATION people or more lies in another country or
    in none, outside the disputed areas of regions_exceptions.json;
  - fewer than MIN_AGREEMENT of all towns lie in their GeoNames country;
  - in a country of STRICT_STATES, a town of CHECKED_POPULATION or more lies
    outside its GeoNames state, or fewer than MIN_AGREEMENT of the towns
    whose state maps lie in it;
  - the gazetteer lacks a town, or gives a town that lies in its GeoNames
    state another area.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import HERE
from gazetteer_build import selected
from geonames_states import read_map, true_state
from places_geo import Layer, Region
from regions_corrections import CHECKED_POPULATION, load_exceptions

MIN_AGREEMENT = 0.999
# Countries whose every town must lie in its GeoNames state; elsewhere the
# share is printed, and towns too far from their state to be patched (a
# border that moved since the source was drawn) are only listed.
STRICT_STATES = ["US"]


def load_layers(path):
    with open(path, encoding="utf-8") as f:
        atlas = json.load(f)
    scale = atlas["s"]
    countries = Layer([Region(r, scale) for r in atlas["r"] if r["k"] != "s"])
    states = Layer([Region(r, scale) for r in atlas["r"] if r["k"] == "s"])
    return countries, states


def region_id(layer, lat, lon):
    region = layer.locate(lat, lon)[0]
    return region.id if region else ""


def share(part, whole):
    return f"{part} of {whole} ({100 * part / whole if whole else 100:.3f} %)"


class Tally:
    def __init__(self):
        self.towns = self.in_country = self.mapped = self.in_state = 0


def main(regions_path, gazetteer_path, pbf, map_path,
         exceptions_path=os.path.join(HERE, "regions_exceptions.json")):
    countries, states = load_layers(regions_path)
    exceptions = load_exceptions(exceptions_path)
    mapping = read_map(map_path)
    with open(gazetteer_path, encoding="utf-8") as f:
        gazetteer = json.load(f)
    at = {c: gazetteer["columns"].index(c) for c in ("name", "country", "area", "latitude", "longitude")}
    areas = {(r[at["name"]], r[at["country"]], r[at["latitude"]], r[at["longitude"]]): r[at["area"]]
             for r in gazetteer["cities"]}

    everywhere, big, strict = Tally(), Tally(), {cc: Tally() for cc in STRICT_STATES}
    disputed, misplaced, failing, faults = [], [], [], []
    for town in selected(pbf):
        cc, name, population = town["country"], town["name"], town["population"]
        lat, lon = round(town["lat"], 4), round(town["lon"], 4)
        state = true_state(town, mapping)
        is_big = population >= CHECKED_POPULATION
        tallies = [everywhere] + ([big] if is_big else []) + ([strict[cc]] if cc in strict else [])
        label = f"{name} ({cc}{' ' + state if state else ''}, {population}, {lat}, {lon})"
        area = areas.get((name, cc, lat, lon))
        if area is None:
            faults.append(f"{label}: not in the gazetteer")
        for tally in tallies:
            tally.towns += 1
        found = region_id(countries, lat, lon)
        if found != cc:
            if (cc, found) in exceptions:
                if is_big:
                    disputed.append(f"{label} in {found}: {exceptions[(cc, found)]}")
            elif is_big:
                failing.append(f"{label} in {found or 'no country'}")
            elif cc in strict:
                misplaced.append(f"{label} in {found or 'no country'}")
            continue
        for tally in tallies:
            tally.in_country += 1
        if not state:
            continue
        for tally in tallies:
            tally.mapped += 1
        found_state = region_id(states, lat, lon)
        if found_state == state:
            for tally in tallies:
                tally.in_state += 1
            if area is not None and area != state:
                faults.append(f"{label}: in its GeoNames state, but the gazetteer gives area {area or 'none'}")
        elif is_big and cc in strict:
            failing.append(f"{label} in {found_state or 'no state'}")
        elif is_big or cc in strict:
            misplaced.append(f"{label} in {found_state or 'no state'}")

    print(f"gazetteer towns: {everywhere.towns}")
    print(f"  in their GeoNames country: {share(everywhere.in_country, everywhere.towns)}, "
          f"at least {100 * MIN_AGREEMENT:g} % wanted")
    print(f"  in their GeoNames state, where it maps: {share(everywhere.in_state, everywhere.mapped)}")
    for cc, tally in strict.items():
        print(f"  {cc}: in their GeoNames state: {share(tally.in_state, tally.mapped)}, "
              f"at least {100 * MIN_AGREEMENT:g} % and every town of {CHECKED_POPULATION} or more wanted; "
              f"in their country: {share(tally.in_country, tally.towns)}")
    print(f"towns of {CHECKED_POPULATION} people or more: {big.towns}")
    print(f"  in their GeoNames country: {share(big.in_country, big.towns)}, "
          f"{len(disputed)} of the others in disputed areas")
    print(f"  in their GeoNames state, where it maps: {share(big.in_state, big.mapped)}")
    for line in failing:
        print("  NOT IN PLACE:", line)
    for line in misplaced:
        print("  not in place:", line)
    for line in disputed:
        print("  disputed:", line)
    for line in faults:
        print("  gazetteer:", line)

    failed = bool(failing) or bool(faults) or everywhere.in_country < MIN_AGREEMENT * everywhere.towns
    failed |= any(t.in_state < MIN_AGREEMENT * t.mapped for t in strict.values())
    if failed:
        print("cities check FAILED")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
