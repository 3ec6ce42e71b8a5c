#!/usr/bin/env bash
# Rebuilds every shipped data file. Needs node/npm and python3; fetches its
# sources by exact version from the npm registry and Debian's archive into
# work/ (git-ignored).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/work"
(cd "$here" && npm ci --no-audit --no-fund)
bash "$here/regions.sh"
bash "$here/textures.sh"
bash "$here/gazetteer.sh"
bash "$here/lakes.sh"
python3 "$here/build_places.py"
python3 "$here/build_ports.py"
