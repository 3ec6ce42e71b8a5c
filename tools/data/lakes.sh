#!/usr/bin/env bash
# Builds Wayvista/resources/lakes.json from the lakes of the Micro World Data
# Bank II (public domain), as carried in Debian's marble-qt-data package
# (data/mwdbii/PLAKE.PNT and PLAKEISLAND.PNT), with land kept around the
# catalog's places and the towns that the source's coarse shores put in the
# water. Needs `apt-get download` (Debian's archive, after `apt-get update`)
# and mapshaper (`npm ci` in this folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/versions.sh"
out="$here/../../Wayvista/resources/lakes.json"
mapshaper="$here/node_modules/.bin/mapshaper"

fetch_deb marble-qt-data "$MARBLE_QT_DATA_VERSION"
mwdb="$work/marble-qt-data-${MARBLE_QT_DATA_VERSION#*:}/root/usr/share/marble/data/mwdbii"

cd "$here"
python3 lakes_build.py prepare "$mwdb/PLAKE.PNT" "$mwdb/PLAKEISLAND.PNT" "$work/lakes-source.json" \
  "$work/lakes-dry.json"
"$mapshaper" -i "$work/lakes-source.json" -erase "$work/lakes-dry.json" -o "$work/lakes-erased.json"
python3 lakes_build.py write "$work/lakes-erased.json" "$LAKES_VERSION" "$out"
