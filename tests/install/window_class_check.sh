#!/usr/bin/env bash
# Starts a program on the X display in DISPLAY with a throw-away home and
# succeeds once one of its windows carries the class given.
# Usage: window_class_check.sh <program> <class>
set -u
program="$1" wanted="$2" home="$(mktemp -d)"
mkdir -p -m 700 "$home/runtime"
XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
pid=$!
classes=""
for _ in $(seq 100); do
  # xwininfo writes each window's class pair as ("instance" "class").
  classes="$(xwininfo -root -tree | sed -n 's/.*: ("[^"]*" "\([^"]*\)").*/\1/p' | sort -u)"
  printf '%s\n' "$classes" | grep -qxF -- "$wanted" && break
  sleep 0.3
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -rf "$home"
printf '%s\n' "$classes" | grep -qxF -- "$wanted" || { echo "windows of classes: ${classes:-none}" >&2; exit 1; }
