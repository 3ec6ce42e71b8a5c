#!/usr/bin/env python3
"""Write the positions near which regions_simplify.js keeps borders fine: the
gazetteer's towns, the catalog's places and the cruise ports.

usage: regions_cities.py <cities.pbf> <places dir> <ports dir> <out.json>

out.json: [[longitude, latitude], ...], towns first (the same towns
gazetteer.json ships), then places and ports in table order.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from curated_tables import read_table
from gazetteer_build import selected


def table_points(places_dir, ports_dir):
    """(longitude, latitude) of every row of the place and port tables with
    a readable position; the builds refuse the others."""
    from build_places import read_tables
    from build_ports import COLUMNS, EXCEPTION_COLUMNS
    points = []
    for row in read_tables(places_dir)[0]:
        points.append((row.lon_text, row.lat_text))
    for name, columns in (("ports.csv", COLUMNS), ("exceptions.csv", EXCEPTION_COLUMNS)):
        for _, fields in read_table(os.path.join(ports_dir, name), name, columns)[1]:
            points.append((fields["longitude"], fields["latitude"]))
    out = []
    for lon, lat in points:
        try:
            out.append([float(lon), float(lat)])
        except ValueError:
            continue
    return out


def main(pbf, places_dir, ports_dir, target):
    cities = selected(pbf)
    points = [[c["lon"], c["lat"]] for c in cities]
    listed = table_points(places_dir, ports_dir)
    with open(target, "w", encoding="utf-8") as f:
        json.dump(points + listed, f, separators=(",", ":"))
    print(f"{len(cities)} cities, {len(listed)} places and ports")


if __name__ == "__main__":
    main(*sys.argv[1:])
