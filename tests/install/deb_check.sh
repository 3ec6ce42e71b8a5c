#!/usr/bin/env bash
# The Debian package, end to end, as root on a Debian 12 machine: made by
# scripts/package-deb, clean under lintian, installed with apt, laid out as
# the Filesystem Hierarchy Standard asks, its desktop files valid, Wayvista
# started from its launcher entry up to its first frame and the widget host
# drawing a widget, then purged with every package apt brought in, leaving
# no file of it behind and the machine's package set as it was.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"
status="$(dpkg-query -W -f='${db:Status-Status}' wayvista 2>/dev/null || true)"
[ -z "$status" ] || [ "$status" = not-installed ] ||
  fail "wayvista is already on this machine ($status); this check leaves such a copy alone"
# The packages installed or partly so (a purged one is gone, a removed one
# keeps its configuration files).
installed_packages() {
  dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 != "not-installed" { print $2 }' | sort
}

deb="$source_dir/$("$source_dir/scripts/package-deb" | tail -n 1)"
[ -f "$deb" ] || fail "scripts/package-deb made no package"
echo "package: ${deb##*/}, $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Depends Recommends

# Errors and warnings fail; each tag the package overrides carries its reason.
lintian --fail-on error,warning --display-level '>=warning' "$deb" || fail "lintian"

work="$(mktemp -d)"
packages_before="$work/packages-before"
installed_packages >"$packages_before"
# Whatever happens below, the package and everything apt brought in with it go.
purge_added() {
  local added
  added="$(comm -13 "$packages_before" <(installed_packages))"
  if [ -n "$added" ]; then
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $added >/dev/null
  fi
}
cleanup() {
  purge_added || true
  rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt could not install the package"
}
dpkg-query -L wayvista | sort >"$work/files"

# Programs in /usr/bin, the plug-in in the program's own folder below
# /usr/lib/<triplet>, data in /usr/share/wayvista, and the rest where the
# desktop, man and the package tools look.
triplet="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
id=app.wayvista.Wayvista
for file in /usr/bin/Wayvista /usr/bin/wayvista-widget-host \
            /usr/lib/$triplet/wayvista/widgets/libWayvistaWidget.so /usr/lib/$triplet/wayvista/widgets/Info.json \
            /usr/share/wayvista/Info.json /usr/share/wayvista/credits.json /usr/share/wayvista/earth-day-8k.jpg \
            /usr/share/wayvista/Sitemere_PlacesData.bundle/places.json \
            /usr/share/applications/$id.desktop /usr/share/applications/app.wayvista.WidgetHost.desktop \
            /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg \
            /usr/share/icons/hicolor/48x48/apps/$id.png \
            /usr/share/man/man1/Wayvista.1.gz /usr/share/man/man1/wayvista-widget-host.1.gz \
            /usr/share/doc/wayvista/copyright /usr/share/doc/wayvista/changelog.Debian.gz; do
  grep -qxF "$file" "$work/files" && [ -e "$file" ] || fail "the package does not install $file"
done
outside="$(grep -vE -e '^/(\.|usr|usr/bin|usr/lib|usr/share|usr/share/doc|usr/share/lintian|usr/share/lintian/overrides)$' \
  -e '^/usr/bin/(Wayvista|wayvista-widget-host)$' -e "^/usr/lib/$triplet(/wayvista(/.*)?)?\$" \
  -e '^/usr/share/(wayvista|applications|metainfo|icons|man|doc/wayvista)(/.*)?$' \
  -e '^/usr/share/lintian/overrides/wayvista$' "$work/files" || true)"
[ -z "$outside" ] || fail "files outside their places: $outside"
for file in $(grep -E '^/usr/bin/' "$work/files"); do
  [ -x "$file" ] && [ ! -d "$file" ] || fail "$file is not a program"
done
[ -z "$(grep -E '^/usr/bin/.*\.json$' "$work/files")" ] || fail "data among the programs"

for entry in "$id" app.wayvista.WidgetHost; do
  remarks="$(desktop-file-validate "/usr/share/applications/$entry.desktop" 2>&1)" && [ -z "$remarks" ] ||
    fail "desktop entry $entry: $remarks"
done
remarks="$(appstreamcli validate --pedantic --no-net "/usr/share/metainfo/$id.metainfo.xml" 2>&1)" ||
  fail "metadata: $remarks"
unexpected="$(printf '%s\n' "$remarks" | grep -E '^[EWIP]: ' | grep -v '^P: [^ ]* cid-contains-uppercase-letter ' || true)"
[ -z "$unexpected" ] || fail "metadata: $unexpected"

# A person's own folders, empty, as at a first start.
home="$work/home"
mkdir -p -m 0700 "$home" "$home/runtime"
person=(env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime")

# The launcher entry's Exec line, unescaped as a launcher reads it.
exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")"
program="$(printf '%s' "$exec_line" | sed -e 's/^"\(.*\)"$/\1/' -e 's/%%/%/g' -e 's/\\\\/\\/g' -e 's/\\\(["`$\\]\)/\1/g')"
[ "$program" = /usr/bin/Wayvista ] || fail "the launcher entry starts '$program'"
# xvfb-run -a picks its display number racily beside other servers: a start
# that finds no display is tried again on a new one.
started=no
for _ in 1 2 3; do
  if "${person[@]}" WAYVISTA_EXIT_AFTER_FIRST_FRAME=1 timeout 300 \
    xvfb-run -a -s "-screen 0 1440x900x24" "$program" >"$work/first-frame.log" 2>&1 &&
    grep -q "first frame" "$work/first-frame.log"; then
    started=yes
    break
  fi
done
[ "$started" = yes ] || { cat "$work/first-frame.log" >&2; fail "the installed Wayvista showed no first frame"; }

"${person[@]}" QT_QPA_PLATFORM=offscreen /usr/bin/wayvista-widget-host --render small "$work/small.png" ||
  fail "the installed widget host drew no widget"
[ "$(head -c 8 "$work/small.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the widget host's picture is not a PNG"

# What the programs wrote for the person lies in the person's data folder
# (and the caches of the fonts and the GL driver, which are theirs).
written="$(cd "$home" && find . -type f ! -path './.local/share/Wayvista/*' ! -path './.cache/*' ! -path './runtime/*')"
[ -z "$written" ] || fail "written outside the person's data folder: $written"
[ -f "$home/.local/share/Wayvista/Wayvista.store" ] || fail "the records were not kept in the person's data folder"

purge_added
left="$(while IFS= read -r file; do
  if [ -e "$file" ] && [ ! -d "$file" ]; then echo "$file"; fi
done <"$work/files")"
[ -z "$left" ] || fail "left after purging: $left"
for folder in /usr/share/wayvista "/usr/lib/$triplet/wayvista" /usr/share/doc/wayvista; do
  [ ! -e "$folder" ] || fail "left after purging: $folder"
done
installed_packages | cmp -s - "$packages_before" ||
  fail "the installed packages are not those from before"
echo "1 passed, 0 failed"
