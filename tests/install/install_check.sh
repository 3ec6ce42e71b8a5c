#!/usr/bin/env bash
# cmake --install into a throw-away prefix: the program, its data, the desktop
# entry, the icons and the metadata must be there and valid, and the installed
# program must start from there.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=app.wayvista.Wayvista
for file in bin/Wayvista bin/Info.json \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
            share/icons/hicolor/256x256/apps/$id.png share/wayvista/earth-day-8k.jpg \
            share/wayvista/Sitemere_PlacesData.bundle \
            bin/wayvista-widget-host lib/wayvista/widgets/libWayvistaWidget.so lib/wayvista/widgets/Info.json \
            share/applications/app.wayvista.WidgetHost.desktop; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done
grep -qx "Exec=$prefix/bin/Wayvista" "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry does not start the installed program"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
  desktop-file-validate "$prefix/share/applications/app.wayvista.WidgetHost.desktop" || fail "widget host entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metadata"
fi

version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/Wayvista" --version)"
[ "$version" = "Wayvista 1.0.0" ] || fail "installed program said '$version'"
# The installed widget host finds its plug-in in the prefix.
home="$(mktemp -d)"
XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" XDG_RUNTIME_DIR="$home" \
  env -u DISPLAY "$prefix/bin/wayvista-widget-host" --timeline | grep -q '"reloadAt"' ||
  fail "the installed widget host gave no timeline"
rm -rf "$home"
echo "1 passed, 0 failed"
