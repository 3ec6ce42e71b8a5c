#!/usr/bin/env bash
# scripts/install-for-user into a throw-away data folder: the version lands
# beside the older one, "current" switches to it, the launcher entries start
# the program through "current", and a bad version name, a "current" that is
# not a link or half an update setting changes nothing.
set -euo pipefail
build="$1"
source_dir="$2"
install_for_user="$source_dir/scripts/install-for-user"
# A space in the path shows that every path is quoted, here and in the entries.
work="$(mktemp -d "${TMPDIR:-/tmp}/user install.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
id=app.wayvista.Wayvista
key="$(head -c 32 /dev/zero | tr '\0' 'k' | base64)"

# An older version already installed and current.
data="$work/data home"
root="$data/Wayvista"
mkdir -p "$root/versions/0.9.0/bin"
ln -s versions/0.9.0 "$root/current"

XDG_DATA_HOME="$data" "$install_for_user" --build-dir "$build" \
  --feed-url https://updates.wayvista.example/feed.json --public-key "$key" >/dev/null
[ "$(readlink "$root/current")" = versions/1.0.0 ] || fail "current is not the new version"
[ -d "$root/versions/0.9.0" ] || fail "the older version was not kept"
[ -z "$(find "$root" -maxdepth 2 -name '.*')" ] || fail "a half-installed folder was left behind"
for file in versions/1.0.0/bin/Wayvista versions/1.0.0/share/wayvista/earth-day-8k.jpg \
            versions/1.0.0/lib/wayvista/widgets/libWayvistaWidget.so; do
  [ -e "$root/$file" ] || fail "missing $file"
done
for file in applications/$id.desktop applications/app.wayvista.WidgetHost.desktop \
            icons/hicolor/scalable/apps/$id.svg icons/hicolor/48x48/apps/$id.png; do
  [ -e "$data/$file" ] || fail "missing $file"
done
grep -q "\"WayvistaUpdateFeedURL\" *: *\"https://updates.wayvista.example/feed.json\"" "$root/current/share/wayvista/Info.json" ||
  fail "the feed address is not in Info.json"
grep -q "\"WayvistaUpdatePublicKey\" *: *\"$key\"" "$root/current/share/wayvista/Info.json" || fail "the key is not in Info.json"

entry="$data/applications/$id.desktop"
grep -qxF "Exec=\"$root/current/bin/Wayvista\"" "$entry" || fail "the launcher does not start the program through current"
grep -qxF "Exec=\"$root/current/bin/wayvista-widget-host\"" "$data/applications/app.wayvista.WidgetHost.desktop" ||
  fail "the widget host entry does not start it through current"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop entry"
fi
# What the launcher starts is the version just installed.
program="$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)"
[ "$version" = "Wayvista 1.0.0" ] || fail "the launcher's program said '$version'"

# A newer version from a small stand-in build, without update settings.
fake="$work/fake build"
mkdir -p "$fake"
cat >"$fake/cmake_install.cmake" <<'EOF'
file(WRITE "${CMAKE_INSTALL_PREFIX}/share/wayvista/Info.json" "{\"CFBundleShortVersionString\": \"$ENV{FAKE_VERSION}\"}")
file(WRITE "${CMAKE_INSTALL_PREFIX}/bin/Wayvista" "")
EOF
FAKE_VERSION=2.0.0 XDG_DATA_HOME="$data" "$install_for_user" --build-dir "$fake" >/dev/null
[ "$(readlink "$root/current")" = versions/2.0.0 ] || fail "current did not move to 2.0.0"
[ -d "$root/versions/1.0.0" ] || fail "1.0.0 was not kept"
! grep -q WayvistaUpdate "$root/current/share/wayvista/Info.json" || fail "update settings written though none were given"

# Each refusal leaves everything as it was.
snapshot() { (cd "$data" && find . -printf '%p %l\n' | sort); }
before="$(snapshot)"
refused() {
  if env XDG_DATA_HOME="$data" "$@" >/dev/null 2>&1; then fail "accepted: $*"; fi
  [ "$(snapshot)" = "$before" ] || fail "changed the install: $*"
}
for bad in ../evil a/b .. .hidden ""; do
  refused FAKE_VERSION="$bad" "$install_for_user" --build-dir "$fake"
done
refused FAKE_VERSION=3.0.0 "$install_for_user" --build-dir "$fake" --feed-url https://updates.wayvista.example/feed.json
refused FAKE_VERSION=3.0.0 "$install_for_user" --build-dir "$fake" --feed-url http://updates.wayvista.example/feed.json \
  --public-key "$key"
refused FAKE_VERSION=3.0.0 "$install_for_user" --build-dir "$fake" --feed-url https://updates.wayvista.example/feed.json \
  --public-key "$(head -c 31 /dev/zero | base64)"
refused FAKE_VERSION=3.0.0 "$install_for_user" --build-dir "$fake" --feed-url 'https://updates.wayvista.example/"feed' \
  --public-key "$key"

# A "current" that is a real folder is neither followed nor replaced.
rm "$root/current"
mkdir "$root/current"
before="$(snapshot)"
refused FAKE_VERSION=3.0.0 "$install_for_user" --build-dir "$fake"
echo "1 passed, 0 failed"
