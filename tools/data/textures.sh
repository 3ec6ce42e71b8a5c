#!/usr/bin/env bash
# Installs the Earth textures: NASA Blue Marble (day) and Black Marble (night)
# at 4096 x 2048, as carried in the npm package three-globe, example/img/.
# They are copied unchanged: scaling up adds no detail.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/versions.sh"
out="$here/../../Wayvista/resources"

fetch_npm three-globe "$THREE_GLOBE_VERSION"
img="$work/three-globe-$THREE_GLOBE_VERSION/package/example/img"
mkdir -p "$out"
cp "$img/earth-blue-marble.jpg" "$out/earth-day-8k.jpg"
cp "$img/earth-night.jpg" "$out/earth-night-8k.jpg"
file "$out/earth-day-8k.jpg" "$out/earth-night-8k.jpg" | sed 's/, Exif.*baseline//'
