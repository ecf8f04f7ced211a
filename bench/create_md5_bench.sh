#!/usr/bin/env bash
# Builds the program and times the "Create MD5" tab against md5sum over the same
# files. Usage: bench/create_md5_bench.sh [FILES [ROUNDS [BYTES]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" --target create_md5_bench
QT_QPA_PLATFORM=offscreen "$here/build/bench/create_md5_bench" "$@"
