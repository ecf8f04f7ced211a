#!/usr/bin/env bash
# The verification benchmark (verify_bench.sh: 10,000 x 4 KiB + 100 x 1 MiB, in cache,
# beside `md5sum -c`, idle and beside a busy neighbour) through the real window on a real
# X server: Xvfb with a window manager, where the window is activated and really paints.
# The load average before and after goes with the figures: on a shared machine they
# mean little without it.
# Usage: bench/window_verify_bench.sh [ROUNDS] [--cold]   (after building in build/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" xvfb openbox
display_file=$(mktemp /tmp/mksumw-window-bench.XXXXXX)
x_server= window_manager=
stop_x() {
    [ -z "$window_manager" ] || { kill "$window_manager" 2>/dev/null; wait "$window_manager" 2>/dev/null; } || true
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; } || true
    rm -f "$display_file"
}
trap stop_x EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$display_file" 2> /dev/null &
x_server=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "The X server did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"
openbox > /dev/null 2>&1 &
window_manager=$!
sleep 1
echo "X server on $DISPLAY with openbox; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=xcb "$here/bench/verify_bench.sh" "${1:-5}" "${2:-}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
