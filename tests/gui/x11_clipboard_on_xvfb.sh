#!/usr/bin/env bash
# Runs x11_clipboard_check on an X server of its own (Xvfb); exits 77 without Xvfb.
# Usage: x11_clipboard_on_xvfb.sh CHECK_PROGRAM
set -euo pipefail
check=$1
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"; exit 77; }
work=$(mktemp -d /tmp/mksumw-x11-clipboard.XXXXXX)
x_server=
finish() {
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; } || true
    rm -rf "$work"
}
trap finish EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
x_server=$!
read -r -t 30 display < "$work/display" || { cat "$work/xvfb.log"; echo "FAILED: Xvfb did not start"; exit 1; }
mkdir -m 700 "$work/runtime"
# Under AddressSanitizer: X's keyboard library hands strndup a bounded buffer without a
# NUL, which the strict string checks take for an overflow.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS=$ASAN_OPTIONS:strict_string_checks=0
DISPLAY=":$display" XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$check"
