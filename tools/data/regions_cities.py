#!/usr/bin/env python3
"""Write the positions of the gazetteer's cities, the places whose nearby
borders regions_simplify.js keeps fine.

usage: regions_cities.py <cities.pbf> <out.json>

out.json: [[longitude, latitude], ...], the same cities gazetteer.json ships.
"""
import json
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from gazetteer_build import selected


def main(pbf, target):
    cities = selected(pbf)
    with open(target, "w", encoding="utf-8") as f:
        json.dump([[c["lon"], c["lat"]] for c in cities], f, separators=(",", ":"))
    print(f"{len(cities)} cities")


if __name__ == "__main__":
    main(*sys.argv[1:])
