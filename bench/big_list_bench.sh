#!/usr/bin/env bash
# Very long lists through the real window on a real X server: lists of 1,000,000,
# 2,000,000 and 10,000,000 entries that all name one empty file are verified through
# the main window under Xvfb with a window manager, where the window really paints.
# The 10,000,000-entry list is also checked by `md5sum -c` in the same round. Every
# round runs on an idle machine and again beside a busy neighbour (a process spinning on
# one core). Printed: the medians of wall-clock and processor time, the ratios 2M/1M
# and ours/md5sum -c, and the peak memory per row above that of the idle window (the
# same program on an empty list).
# Targets: 2M at most 2.2 times 1M; 10M at most 0.8 times md5sum -c's wall-clock; at
# most 100 bytes a row. The load average before and after goes with the figures.
# Usage: bench/big_list_bench.sh [ROUNDS] [SIZES]   (after building in build/)
#   SIZES defaults to "1000000 2000000 10000000"; a run is stopped after
#   BIG_LIST_TIMEOUT seconds (default 600) and counted as that long.
set -euo pipefail
rounds=${1:-3}
sizes=${2:-"1000000 2000000 10000000"}
limit=${BIG_LIST_TIMEOUT:-600}
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" xvfb openbox
program=${VERIFY_LIST:-$here/build/bench/verify_list}
source "$here/bench/busy_neighbour.sh"
source "$here/bench/rounds.sh"
data=$(mktemp -d /tmp/mksumw-big-list.XXXXXX)
x_server= window_manager=
stop_x() {
    [ -z "$window_manager" ] || { kill "$window_manager" 2>/dev/null; wait "$window_manager" 2>/dev/null; } || true
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; } || true
}
trap 'stop_busy_neighbour; stop_x; rm -rf "$data"' EXIT

# An X server on the first free display, and a window manager so the window is activated.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$data/display" 2> /dev/null &
x_server=$!
for _ in $(seq 100); do [ -s "$data/display" ] && break; sleep 0.1; done
[ -s "$data/display" ] || { echo "The X server did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$data/display")"
unset QT_QPA_PLATFORM
openbox > /dev/null 2>&1 &
window_manager=$!
sleep 1
echo "X server on $DISPLAY with openbox; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

: > "$data/empty"
: > "$data/empty.md5"
for size in $sizes; do
    { yes 'd41d8cd98f00b204e9800998ecf8427e *empty' || true; } | head -n "$size" > "$data/list$size.md5"
done
largest=$(tr ' ' '\n' <<< "$sizes" | sort -n | tail -n 1)

# Prints the wall-clock seconds and the processor seconds of a command and its children;
# its output goes to the file $1.
timed() {
    local out=$1 TIMEFORMAT='%R %U %S' figures
    shift
    figures=$({ time "$@" > "$out" 2>&3; } 3>&2 2>&1 || true)
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<< "$(tail -n 1 <<< "$figures")"
}
ours_run() { (cd "$data" && timeout "$limit" "$program" "$1"); }
theirs_run() { (cd "$data" && timeout "$limit" md5sum -c --quiet "$1"); }

declare -A wall cpu rss
add() { wall[$1]+="$2 "; cpu[$1]+="$3 "; }
round_of() { # condition
    local w c idle
    read -r _ _ <<< "$(timed "$data/idle.txt" ours_run empty.md5)"
    idle=$(sed -n 's/^peak_rss_kib //p' "$data/idle.txt")
    for size in $sizes; do
        read -r w c <<< "$(timed "$data/ours.txt" ours_run "list$size.md5")"
        add "$1 ours $size" "$w" "$c"
        local peak status
        peak=$(sed -n 's/^peak_rss_kib //p' "$data/ours.txt")
        status=$(sed -n 's/^status //p' "$data/ours.txt")
        [ -n "$peak" ] && rss[$1 $size]+="$(awk "BEGIN { printf \"%.1f\", ($peak - $idle) * 1024 / $size }") "
        echo "round $round, $1: $size rows: $w s wall, $c s processor;" \
             "${status:-stopped after $limit s}; peak ${peak:-?} KiB (idle window $idle KiB)"
    done
    read -r w c <<< "$(timed /dev/null theirs_run "list$largest.md5")"
    add "$1 md5sum" "$w" "$c"
    echo "round $round, $1: md5sum -c on $largest rows: $w s wall, $c s processor"
}
run_rounds "$rounds"

for condition in idle busy; do
    [ "$condition" = idle ] && echo "idle:" || echo "busy neighbour (one core spinning):"
    for size in $sizes; do
        echo "  $size rows: $(median "${wall[$condition ours $size]}") s wall," \
             "$(median "${cpu[$condition ours $size]}") s processor," \
             "$(median "${rss[$condition $size]:-0}") bytes a row above the idle window"
    done
    if [[ " $sizes " == *" 1000000 "* && " $sizes " == *" 2000000 "* ]]; then
        echo "  2M / 1M: wall $(ratio "$(median "${wall[$condition ours 2000000]}")" \
             "$(median "${wall[$condition ours 1000000]}")"), processor" \
             "$(ratio "$(median "${cpu[$condition ours 2000000]}")" \
             "$(median "${cpu[$condition ours 1000000]}")")"
    fi
    mw=$(median "${wall[$condition md5sum]}")
    mc=$(median "${cpu[$condition md5sum]}")
    echo "  md5sum -c on $largest rows: $mw s wall, $mc s processor"
    echo "  ours / md5sum -c on $largest rows: wall" \
         "$(ratio "$(median "${wall[$condition ours $largest]}")" "$mw"), processor" \
         "$(ratio "$(median "${cpu[$condition ours $largest]}")" "$mc")"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
