#!/usr/bin/env bash
# A list of one entry whose name is a giant line without line end (the sum of the empty
# file, " *", then SIZE_MB megabytes of "a"), verified through the main window and by
# `md5sum -c`, interleaved rounds: wall-clock, processor time, peak memory, and the time
# to paint the tab again afterwards. One more round of each runs beside a process that
# keeps one core busy.
# Usage: bench/long_line_bench.sh [ROUNDS] [SIZE_MB]   (after building in build/)
# Runs offscreen unless QT_QPA_PLATFORM says otherwise (xcb with DISPLAY set: a real X
# server, where the window really paints).
set -euo pipefail
rounds=${1:-3}
size_mb=${2:-200}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${VERIFY_LIST:-$here/build/bench/verify_list}
data=$(mktemp -d /tmp/mksumw-long-line-bench.XXXXXX)
spinner=
cleanup() {
    [[ -n $spinner ]] && kill "$spinner" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

{
    printf 'd41d8cd98f00b204e9800998ecf8427e *'
    head -c $((size_mb * 1048576)) /dev/zero | tr '\0' 'a'
} > "$data/list.md5"
echo "list: $(stat -c %s "$data/list.md5") bytes, platform $QT_QPA_PLATFORM"

# Runs a command under GNU time; prints "wall user+sys peak_kib".
measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$data/time.txt" "$@" > "$data/out.txt" 2>/dev/null || true
    tail -n 1 "$data/time.txt" | awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}'
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

round() { # label
    read -r o_wall o_cpu o_kib < <(cd / && measure "$program" "$data/list.md5")
    local status paint
    status=$(sed -n 's/^status //p' "$data/out.txt")
    paint=$(sed -n 's/^paint_seconds //p' "$data/out.txt")
    read -r t_wall t_cpu t_kib < <(cd "$data" && measure md5sum -c --quiet list.md5)
    echo "$1: window $o_wall s wall, $o_cpu s cpu, $o_kib KiB peak, paint again $paint s ($status);" \
         "md5sum -c $t_wall s wall, $t_cpu s cpu, $t_kib KiB peak"
    ours_wall+=("$o_wall") ours_cpu+=("$o_cpu") ours_kib+=("$o_kib") ours_paint+=("$paint")
    theirs_wall+=("$t_wall") theirs_cpu+=("$t_cpu") theirs_kib+=("$t_kib")
}

ours_wall=() ours_cpu=() ours_kib=() ours_paint=() theirs_wall=() theirs_cpu=() theirs_kib=()
for r in $(seq "$rounds"); do
    round "round $r"
done
m_ours=$(median "${ours_wall[@]}")
m_theirs=$(median "${theirs_wall[@]}")
echo "median: window $m_ours s wall, $(median "${ours_cpu[@]}") s cpu," \
     "$(median "${ours_kib[@]}") KiB peak, paint again $(median "${ours_paint[@]}") s;" \
     "md5sum -c $m_theirs s wall, $(median "${theirs_cpu[@]}") s cpu," \
     "$(median "${theirs_kib[@]}") KiB peak; wall ratio $(echo "scale=2; $m_ours / $m_theirs" | bc)"

sh -c 'while :; do :; done' &
spinner=$!
round "beside a busy core"
