#!/usr/bin/env bash
# cmake --install into a throw-away prefix: the program, its data, the desktop
# entry, the icons and the metadata must be there and valid, and the installed
# program must start from there.
set -euo pipefail
build="$1"
# A prefix with a space, a quote and a percent sign, which the launcher entry
# must quote and escape.
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
prefix="$base/my \"apps\" 100%"
mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=app.wayvista.Wayvista
for file in bin/Wayvista share/wayvista/Info.json \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
            share/icons/hicolor/256x256/apps/$id.png share/wayvista/earth-day-8k.jpg \
            share/wayvista/Sitemere_PlacesData.bundle \
            bin/wayvista-widget-host lib/wayvista/widgets/libWayvistaWidget.so lib/wayvista/widgets/Info.json \
            share/applications/app.wayvista.WidgetHost.desktop; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done
# The programs' folder holds programs only.
data_in_bin="$(find "$prefix/bin" -type f ! -perm -u+x)"
[ -z "$data_in_bin" ] || fail "data among the programs: $data_in_bin"
# The entry's Exec, unescaped as a launcher reads it, names the installed program.
exec_line="$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$prefix/share/applications/$id.desktop")"
exec_path="$(printf '%s' "$exec_line" | sed -e 's/%%/%/g' -e 's/\\\\/\\/g' -e 's/\\\(["`$\\]\)/\1/g')"
[ "$exec_path" = "$prefix/bin/Wayvista" ] ||
  fail "the desktop entry does not start the installed program (Exec names '$exec_path')"

# The desktop's own validators, as software centres and distributions run
# them: not a word from desktop-file-validate, and AppStream's pedantic check
# with no remark but the upper-case letter of the component id, which stays
# the installed id.
for entry in "$id" app.wayvista.WidgetHost; do
  remarks="$(desktop-file-validate "$prefix/share/applications/$entry.desktop" 2>&1)" &&
    [ -z "$remarks" ] || fail "desktop entry $entry: $remarks"
done
remarks="$(appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1)" ||
  fail "metadata: $remarks"
unexpected="$(printf '%s\n' "$remarks" | grep -E '^[EWIP]: ' | grep -v '^P: [^ ]* cid-contains-uppercase-letter ' || true)"
[ -z "$unexpected" ] || fail "metadata: $unexpected"

# Each program's windows carry the class its launcher entry names, so that a
# dock groups a running window with the launcher it came from.
for pair in "$id:Wayvista" "app.wayvista.WidgetHost:wayvista-widget-host"; do
  entry="$prefix/share/applications/${pair%%:*}.desktop"
  wanted="$(sed -n 's/^StartupWMClass=//p' "$entry")"
  [ -n "$wanted" ] || fail "${pair%%:*}.desktop names no StartupWMClass"
  # xvfb-run -a picks its display number racily: beside other tests it can
  # start no server of its own and the program finds no display. A check that
  # fails is run again on a new server before it counts.
  carried=no
  for _ in 1 2 3; do
    if xvfb-run -a -s "-screen 0 1280x800x24" bash "$(dirname "$0")/window_class_check.sh" "$prefix/bin/${pair#*:}" "$wanted"; then
      carried=yes
      break
    fi
  done
  [ "$carried" = yes ] || fail "the windows of ${pair#*:} do not carry the class $wanted that its entry names"
done

# The installed program finds its Info.json (its version) in the prefix's data.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/Wayvista" --version)"
[ "$version" = "Wayvista 1.0.0" ] || fail "installed program said '$version'"
# The installed widget host finds its plug-in in the prefix.
home="$(mktemp -d)"
XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" XDG_RUNTIME_DIR="$home" \
  env -u DISPLAY "$prefix/bin/wayvista-widget-host" --timeline | grep -q '"reloadAt"' ||
  fail "the installed widget host gave no timeline"
rm -rf "$home"
echo "1 passed, 0 failed"
