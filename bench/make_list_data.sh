#!/usr/bin/env bash
# Makes the data of the list benchmarks in the folder DIR: small/ with 10,000 files of
# 4 KiB, big/ with 100 files of 1 MiB, both of random bytes, and list.md5 naming them all
# with their sums (names relative to DIR), then reads them all once so that they are in
# the page cache.
# Usage: bench/make_list_data.sh DIR
set -euo pipefail
data=$1
mkdir -p "$data/small" "$data/big"
head -c $((10000 * 4096)) /dev/urandom | split -a 5 -d -b 4096 - "$data/small/f"
head -c $((100 * 1048576)) /dev/urandom | split -a 3 -d -b 1048576 - "$data/big/f"
(cd "$data" && md5sum small/* big/* | sed 's/  / */' > list.md5)
cat "$data"/small/* "$data"/big/* > /dev/null
