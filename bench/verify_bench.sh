#!/usr/bin/env bash
# Verifying a list through the main window against `md5sum -c` on the same list:
# 10,000 files of 4 KiB and 100 files of 1 MiB. Every round runs both on an idle machine
# and again beside a busy neighbour (a process spinning on one core); the medians of
# wall-clock and processor time and their ratios follow for each condition, then the
# peak memory for a list of 100,000 entries.
# Our wall-clock and processor time are those of the whole process minus the same on an empty
# list (starting Qt and the window is not verifying); md5sum's is that of its process.
# With --cold (as root), then as many rounds with the page cache dropped before each run,
# the files read from the disk; there ours is the window's own time verifying (its
# start-up would read Qt from the disk too), md5sum's that of its process.
# Usage: bench/verify_bench.sh [ROUNDS] [--cold]   (after building in build/)
# The environment passes through unchanged, so MKSUMW_MD5_KERNEL=scalar|avx512
# selects the digest kernel where the build offers that choice.
set -euo pipefail
rounds=${1:-5}
cold=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${VERIFY_LIST:-$here/build/bench/verify_list}
source "$here/bench/busy_neighbour.sh"
source "$here/bench/rounds.sh"
data=$(mktemp -d /tmp/mksumw-verify-bench.XXXXXX)
trap 'stop_busy_neighbour; rm -rf "$data"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} # window_verify_bench.sh runs it on X

echo "making the data in $data"
"$here/bench/make_list_data.sh" "$data" # both tools start with the files cached
: > "$data/empty.md5"
# 100,000 entries: the small files ten times over.
(cd "$data" && for _ in 1 2 3 4 5 6 7 8 9 10; do head -n 10000 list.md5; done > list100k.md5)

# Runs a command with its output in the file $1 and prints its wall-clock seconds and
# the processor seconds of it and its children.
timed() {
    local out=$1 TIMEFORMAT='%R %U %S' figures
    shift
    figures=$({ time "$@" > "$out" 2>&3; } 3>&2 2>&1) # the command's own errors stay on stderr
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<< "$figures"
}
ours_run() { (cd / && "$program" "$data/$1"); }
theirs_run() { (cd "$data" && md5sum -c --quiet list.md5); }

declare -A wall cpu
add() { wall[$1]+="$2 "; cpu[$1]+="$3 "; }
round_of() { # condition
    local ours empty theirs ow oc ew ec tw tc
    ours=$(timed "$data/ours.txt" ours_run list.md5)
    empty=$(timed /dev/null ours_run empty.md5)
    theirs=$(timed /dev/null theirs_run)
    read -r ow oc <<< "$ours"
    read -r ew ec <<< "$empty"
    read -r tw tc <<< "$theirs"
    add "$1 ours" "$(awk "BEGIN { printf \"%.3f\", $ow - $ew }")" \
        "$(awk "BEGIN { printf \"%.3f\", $oc - $ec }")"
    add "$1 inside" "$(sed -n 's/^seconds //p' "$data/ours.txt")" \
        "$(sed -n 's/^cpu_seconds //p' "$data/ours.txt")"
    add "$1 md5sum" "$tw" "$tc"
    echo "round $round, $1: verify_list $ow s wall, $oc s processor ($ec s of it on an" \
         "empty list); md5sum -c $tw s wall, $tc s processor;" \
         "$(sed -n 's/^status //p' "$data/ours.txt")"
}
run_rounds "$rounds"

for condition in idle busy; do
    [ "$condition" = idle ] && echo "idle:" || echo "busy neighbour (one core spinning):"
    ow=$(median "${wall[$condition ours]}")
    oc=$(median "${cpu[$condition ours]}")
    tw=$(median "${wall[$condition md5sum]}")
    tc=$(median "${cpu[$condition md5sum]}")
    echo "  verify_list: $ow s wall, $oc s processor (the empty list's subtracted);" \
         "of which verifying $(median "${wall[$condition inside]}") s wall," \
         "$(median "${cpu[$condition inside]}") s processor"
    echo "  md5sum -c:   $tw s wall, $tc s processor"
    echo "  ratio of medians (ours / md5sum -c): wall $(ratio "$ow" "$tw")," \
         "processor $(ratio "$oc" "$tc")"
done
echo "MD5 kernel: ${MKSUMW_MD5_KERNEL:-default}"

if [ "$cold" = --cold ]; then
    drop_page_cache() { sync && echo 3 > /proc/sys/vm/drop_caches; }
    for round in $(seq "$rounds"); do
        drop_page_cache
        ours_run list.md5 > "$data/ours.txt"
        add "cold inside" "$(sed -n 's/^seconds //p' "$data/ours.txt")" 0
        drop_page_cache
        theirs=$(timed /dev/null theirs_run)
        add "cold md5sum" "${theirs% *}" 0
        echo "round $round, from the disk: verifying $(sed -n 's/^seconds //p' "$data/ours.txt")" \
             "s wall; md5sum -c ${theirs% *} s wall"
    done
    ow=$(median "${wall[cold inside]}")
    tw=$(median "${wall[cold md5sum]}")
    echo "from the disk (target: wall <= 1.05): verifying $ow s, md5sum -c $tw s, ratio" \
         "$(ratio "$ow" "$tw")"
    cat "$data"/small/* "$data"/big/* > /dev/null # cached again for what follows
fi

head -n 1 "$data/list.md5" > "$data/list1.md5"
(cd / && "$program" "$data/list1.md5") > "$data/one.txt"
echo "1 entry: peak memory $(sed -n 's/^peak_rss_kib //p' "$data/one.txt") KiB"
(cd / && "$program" "$data/list100k.md5") > "$data/big-list.txt"
echo "100,000 entries: $(sed -n 's/^status //p' "$data/big-list.txt"), peak memory" \
     "$(sed -n 's/^peak_rss_kib //p' "$data/big-list.txt") KiB," \
     "$(sed -n 's/^seconds //p' "$data/big-list.txt") s"
