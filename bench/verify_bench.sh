#!/usr/bin/env bash
# Verifying a list through the main window against `md5sum -c` on the same list:
# 10,000 files of 4 KiB and 100 files of 1 MiB, interleaved rounds, medians, ratio;
# then the peak memory for a list of 100,000 entries.
# Usage: bench/verify_bench.sh [ROUNDS]   (after building in build/)
# The environment passes through unchanged, so MKSUMW_MD5_KERNEL=scalar|avx512
# selects the digest kernel where the build offers that choice.
set -euo pipefail
rounds=${1:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${VERIFY_LIST:-$here/build/bench/verify_list}
data=$(mktemp -d /tmp/mksumw-verify-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "making the data in $data"
"$here/bench/make_list_data.sh" "$data" # both tools start with the files cached
# 100,000 entries: the small files ten times over.
(cd "$data" && for _ in 1 2 3 4 5 6 7 8 9 10; do head -n 10000 list.md5; done > list100k.md5)

now() { date +%s.%N; }
ours=()
inside=()
theirs=()
ratios=()
for round in $(seq "$rounds"); do
    start=$(now)
    (cd / && "$program" "$data/list.md5") > "$data/ours.txt"
    ours+=("$(echo "$(now) - $start" | bc)")
    start=$(now)
    (cd "$data" && md5sum -c --quiet list.md5) > /dev/null
    theirs+=("$(echo "$(now) - $start" | bc)")
    inside+=("$(sed -n 's/^seconds //p' "$data/ours.txt")")
    ratios+=("$(echo "scale=3; ${ours[-1]} / ${theirs[-1]}" | bc)")
    echo "round $round: verify_list ${ours[-1]} s ($(sed -n 's/^seconds //p' "$data/ours.txt") s" \
         "inside), md5sum -c ${theirs[-1]} s; $(sed -n 's/^status //p' "$data/ours.txt")"
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
echo "median: verify_list $m_ours s (of which verifying $(median "${inside[@]}") s)," \
     "md5sum -c $m_theirs s, ratio of medians $(echo "scale=3; $m_ours / $m_theirs" | bc)," \
     "median of the per-round ratios $(median "${ratios[@]}")"
echo "MD5 kernel: ${MKSUMW_MD5_KERNEL:-default}"

head -n 1 "$data/list.md5" > "$data/list1.md5"
(cd / && "$program" "$data/list1.md5") > "$data/one.txt"
echo "1 entry: peak memory $(sed -n 's/^peak_rss_kib //p' "$data/one.txt") KiB"
(cd / && "$program" "$data/list100k.md5") > "$data/big-list.txt"
echo "100,000 entries: $(sed -n 's/^status //p' "$data/big-list.txt"), peak memory" \
     "$(sed -n 's/^peak_rss_kib //p' "$data/big-list.txt") KiB," \
     "$(sed -n 's/^seconds //p' "$data/big-list.txt") s"
