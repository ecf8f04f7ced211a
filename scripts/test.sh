#!/usr/bin/env bash
# Builds Marbleck Sumwick and runs every test: once as shipped (build/); when run as
# root, once more as an ordinary user (scripts/test-as-user.sh); then once more built
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), where a memory
# error, undefined behaviour or a leak fails the test that caused it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" build
"$here/scripts/run-tests.sh" "$here/build"

# Run by an ordinary user, the pass above was one already.
if [ "$(id -u)" -eq 0 ]; then
    "$here/scripts/test-as-user.sh" || [ $? -eq 77 ]
fi

"$here/scripts/build.sh" build-asan -DMKSUMW_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$here/scripts/run-tests.sh" "$here/build-asan"
