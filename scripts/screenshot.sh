#!/usr/bin/env bash
# Starts the program on a virtual display with a window manager and saves a picture
# of the screen. Usage: scripts/screenshot.sh OUT.png [program arguments...]
# SHOT_KEYS may hold xdotool commands to run before the picture is taken.
# With SHOT_WINDOW set to a title (a regular expression), the picture shows only the
# newest visible window with that title, with its frame.
set -euo pipefail
out=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" xvfb openbox xdotool imagemagick
program=${MKSUMW:-$here/build/app/MKSUMW}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program_pid $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY=$display "$program" "$@" &
program_pid=$!
sleep "${SHOT_WAIT:-2}"
if [ -n "${SHOT_KEYS:-}" ]; then
    DISPLAY=$display bash -c "$SHOT_KEYS"
    sleep 1
fi
if [ -n "${SHOT_WINDOW:-}" ]; then
    window=$(DISPLAY=$display xdotool search --onlyvisible --name "$SHOT_WINDOW" | tail -1)
    if [ -z "$window" ]; then
        echo "no visible window titled $SHOT_WINDOW" >&2
        exit 1
    fi
    DISPLAY=$display import -window "$window" -frame "$out"
else
    DISPLAY=$display import -window root "$out"
fi
