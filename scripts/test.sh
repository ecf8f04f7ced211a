#!/usr/bin/env bash
# Builds Marbleck Sumwick and runs every test: once as shipped (build/), then once more
# built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), where a
# memory error, undefined behaviour or a leak fails the test that caused it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" build
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600

"$here/scripts/build.sh" build-asan -DMKSUMW_SANITIZE=ON
cd "$here/build-asan"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
