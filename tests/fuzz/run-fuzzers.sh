#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time, starting
# from its seed corpus in tests/fuzz-corpus/<target>/.
#
# Usage: tests/fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
#   SECONDS_PER_TARGET  default 60
#   TARGET              a folder name under tests/fuzz-corpus/ (default: all of them)
# Environment:
#   FUZZ_RUNS=N               stop each target after N inputs instead of after a time
#   FUZZ_SANITIZERS=undefined fuzz without AddressSanitizer, several times faster; every
#                             input found is then replayed under AddressSanitizer too
# The fuzz builds are build-fuzz/ (address,undefined) and build-fuzz-fast/ (undefined).
# Inputs that crash or hang are saved as build-fuzz*/fuzz-artifacts/<target>-*; each one
# found becomes a regression test.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
"$here/scripts/install-deps.sh" clang-14 libclang-rt-14-dev
seconds=${1:-60}
shift || true
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for corpus in "$here"/tests/fuzz-corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi
sanitizers=${FUZZ_SANITIZERS:-address,undefined}

# Configures and builds the targets into folder with the sanitizers given.
build() {
    local folder=$1 with=$2
    if [ ! -f "$folder/build.ninja" ]; then
        CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$folder" -G Ninja -DMKSUMW_FUZZ=ON \
            -DMKSUMW_FUZZ_SANITIZERS="$with" >/dev/null
    fi
    cmake --build "$folder" --target "${targets[@]/#/fuzz_}"
}

asan=$here/build-fuzz
build "$asan" address,undefined
folder=$asan
if [ "$sanitizers" != address,undefined ]; then
    folder=$here/build-fuzz-fast
    build "$folder" "$sanitizers"
fi

limit=(-max_total_time="$seconds")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
mkdir -p "$folder/fuzz-artifacts" "$asan/fuzz-artifacts"
status=0
for target in "${targets[@]}"; do
    # New inputs go to a scratch folder; the seeds in the repository stay as they are.
    work=$here/build-fuzz/fuzz-work/$target
    log=$folder/fuzz-artifacts/$target.log
    mkdir -p "$work"
    echo "== $target"
    if ! "$folder/tests/fuzz/fuzz_$target" "${limit[@]}" -timeout=10 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$folder/fuzz-artifacts/$target-" \
        "$work" "$here/tests/fuzz-corpus/$target" >"$log" 2>&1; then
        status=1
        echo "   FAILED; see $log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|Test unit written)' "$log" || true
    fi
    echo "   executions: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    if [ "$folder" != "$asan" ]; then
        # Every input kept, once more under AddressSanitizer.
        if ! "$asan/tests/fuzz/fuzz_$target" -runs=0 -timeout=10 \
            -artifact_prefix="$asan/fuzz-artifacts/$target-" "$work" \
            "$here/tests/fuzz-corpus/$target" >"$log.replay" 2>&1; then
            status=1
            echo "   replay under AddressSanitizer FAILED; see $log.replay"
        else
            echo "   replayed $(ls "$work" | wc -l) kept inputs under AddressSanitizer: clean"
        fi
    fi
done
exit $status
