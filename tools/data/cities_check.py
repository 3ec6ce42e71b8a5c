#!/usr/bin/env python3
"""Check the shipped outlines against the shipped gazetteer: every city of at
least 10,000 people should lie in its GeoNames country and, where the
gazetteer names one, in its area, by the lookup the program uses
(containment, then the 12 km coastal margin). Prints its figures on every run.

usage: cities_check.py [regions.json] [gazetteer.json] [exceptions.json]

Fails (exit status 1) when a city outside the disputed areas of
regions_exceptions.json lies in another country, or when fewer than
MIN_AGREEMENT of the cities lie in both their country and their area.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import GAZETTEER_JSON, HERE, REGIONS_JSON
from places_geo import Layer, Region
from regions_corrections import CHECKED_POPULATION, load_exceptions

MIN_AGREEMENT = 0.999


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


def main(regions_path=REGIONS_JSON, gazetteer_path=GAZETTEER_JSON,
         exceptions_path=os.path.join(HERE, "regions_exceptions.json")):
    countries, states = load_layers(regions_path)
    exceptions = load_exceptions(exceptions_path)
    with open(gazetteer_path, encoding="utf-8") as f:
        gazetteer = json.load(f)
    at = {c: gazetteer["columns"].index(c)
          for c in ("name", "country", "area", "latitude", "longitude", "population")}

    total = agree = with_area = area_agree = none = excepted = 0
    another, elsewhere, wrong_area, disputed = [], [], [], []
    for city in gazetteer["cities"]:
        if city[at["population"]] < CHECKED_POPULATION:
            continue
        total += 1
        name, cc, area = city[at["name"]], city[at["country"]], city[at["area"]]
        lat, lon = city[at["latitude"]], city[at["longitude"]]
        label = f"{name} ({cc}{' ' + area if area else ''}, {city[at['population']]}, {lat}, {lon})"
        found = region_id(countries, lat, lon)
        if found != cc:
            if (cc, found) in exceptions:
                excepted += 1
                disputed.append(f"{label} in {found}: {exceptions[(cc, found)]}")
            elif found:
                another.append(f"{label} in {found}")
            else:
                none += 1
                elsewhere.append(f"{label} in no country")
            continue
        if area:
            with_area += 1
            state = region_id(states, lat, lon)
            if state != area and (cc, state[:2]) in exceptions:
                excepted += 1
                disputed.append(f"{label} in {state}: {exceptions[(cc, state[:2])]}")
                continue
            if state != area:
                wrong_area.append(f"{label} in {state or 'no state'}")
                continue
            area_agree += 1
        agree += 1

    share = agree / total if total else 0.0
    print(f"cities of {CHECKED_POPULATION} people or more: {total}")
    print(f"  in another country: {len(another)}; in none: {none}; "
          f"in a disputed area (country or area): {excepted}")
    print(f"  in their gazetteer area: {area_agree} of {with_area} with one")
    print(f"  in both: {agree} ({100 * share:.3f} %, at least {100 * MIN_AGREEMENT:g} % wanted)")
    for line in another + elsewhere + wrong_area:
        print("  not in place:", line)
    for line in disputed:
        print("  disputed:", line)
    failed = bool(another) or share < MIN_AGREEMENT
    if failed:
        print("cities check FAILED")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
