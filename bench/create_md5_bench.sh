#!/usr/bin/env bash
# Builds the program and times the "Create MD5" tab against md5sum over the same
# files: once on an idle machine, once beside a busy neighbour (a process spinning on
# one core). Usage: bench/create_md5_bench.sh [--tree] [FILES [ROUNDS [BYTES]]]
# (--tree: the files in 100 folders of one tree, whose folder is dropped on the tab,
# against find TREE -type f -print0 | sort -z | xargs -0 md5sum)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/busy_neighbour.sh"
trap stop_busy_neighbour EXIT
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" --target create_md5_bench
echo "idle:"
QT_QPA_PLATFORM=offscreen "$here/build/bench/create_md5_bench" "$@"
echo "busy neighbour (one core spinning):"
start_busy_neighbour
QT_QPA_PLATFORM=offscreen "$here/build/bench/create_md5_bench" "$@"
stop_busy_neighbour
