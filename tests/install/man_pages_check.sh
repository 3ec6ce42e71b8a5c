#!/usr/bin/env bash
# Each program's manual page, made as the package build makes it (help2man over
# --help, with the program's sections file), says more than --help: where the
# files are, what the environment changes, the keys, and where to look next.
set -euo pipefail
build="$1"
source="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
pages="$(mktemp -d)"
trap 'rm -rf "$pages"' EXIT

check() {
  local program="$1" sections="$2"
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    help2man --no-info --version-string=0 --name=check --include="$sections" \
    --output="$pages/$(basename "$program").1" "$program"
  local text
  text="$(LC_ALL=C MANWIDTH=200 man -l "$pages/$(basename "$program").1" 2>/dev/null | col -b)"
  for wanted in "$@"; do
    grep -qF -- "$wanted" <<<"$text" || fail "$(basename "$program")'s page lacks \"$wanted\""
  done
}

check "$build/Wayvista/Wayvista" "$source/Wayvista/Wayvista.h2m" \
  FILES ENVIRONMENT KEYS "SEE ALSO" "PLACE IDS" "Wayvista --select venue:fenway-park" \
  Wayvista.store defaults.json widgets.json app.wayvista.WidgetHost.desktop \
  XDG_DATA_HOME XDG_CONFIG_HOME WAYVISTA_REDUCE_MOTION "Ctrl+F" "wayvista-widget-host(1)"
check "$build/platform/widgethost/wayvista-widget-host" "$source/platform/widgethost/host/wayvista-widget-host.h2m" \
  FILES ENVIRONMENT "SEE ALSO" widgets.json app.wayvista.WidgetHost.desktop XDG_CONFIG_HOME "--version" \
  "Wayvista(1)"
echo "manual pages: OK"
