#!/usr/bin/env bash
# Builds Marbleck Sumwick, checks the layout of its C++ files (scripts/check-format.sh)
# and runs every test: once as shipped (build/); when run as root, once more as an
# ordinary user (scripts/test-as-user.sh); then once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), where a memory error, undefined behaviour or a
# leak fails the test program's share it happened in; and the tests of the verification engine's threads
# once more with ThreadSanitizer (build-tsan/, only those tests built), where a data race
# fails the test that caused it. A pass that fails does not stop the next; the end names
# every pass that failed or could not run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
summary=() # a line for each pass that failed or could not run
failed=false
took=() # how long each step took, told at the end
# Runs a step and notes its time: timed WHAT COMMAND...; returns the command's status.
timed() {
    local what=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    took+=("$(printf '%5d s  %s' $((SECONDS - start)) "$what")")
    return $status
}

timed "build/" "$here/scripts/build.sh" build -DBUILD_TESTING=ON
if ! timed "the format check" "$here/scripts/check-format.sh"; then
    summary+=("Failed: the format check (above)")
    failed=true
fi
# Each test program's tests run in its shares, not each in a process of its own (the
# label "case"): the same tests, in far fewer process starts.
# The fault sweep runs once, in the sanitizer pass below, where a memory error on the way
# out of a failed call fails it too.
if ! timed "the tests of build/" "$here/scripts/run-tests.sh" "$here/build" --label-exclude case \
    --exclude-regex '^fault_sweep$'; then
    summary+=("Failed: the tests of build/ (above)")
    failed=true
fi

# Run by an ordinary user, the pass above was one already.
if [ "$(id -u)" -eq 0 ]; then
    said=$(mktemp)
    trap 'rm -f "$said"' EXIT
    status=0
    timed "the tests as an ordinary user" "$here/scripts/test-as-user.sh" 2>"$said" || status=$?
    cat "$said" >&2
    if [ $status -eq 77 ]; then
        summary+=("$(grep -m1 '^Skipped the tests as an ordinary user: ' "$said" ||
            echo 'Skipped the tests as an ordinary user (above)')")
    elif [ $status -ne 0 ]; then
        summary+=("Failed: the tests as an ordinary user (above)")
        failed=true
    fi
fi

timed "build-asan/" "$here/scripts/build.sh" build-asan -DMKSUMW_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The package, the layering probes, the test scripts' own test and the listing of the
# window tests run none of the program's code: build/ ran them, and here they would prove
# nothing more.
if ! timed "the tests of build-asan/" "$here/scripts/run-tests.sh" "$here/build-asan" \
    --label-exclude case --exclude-regex '^(debian_package_test|layering_.*|test_scripts_test|gui_test_listing_leaves_no_runtime_folder)$'; then
    summary+=("Failed: the tests of build-asan/, with the sanitizers (above)")
    failed=true
fi

timed "build-tsan/" "$here/scripts/build.sh" --target mksumw_engine_tests build-tsan -DMKSUMW_TSAN=ON
if ! TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 timed "the tests of build-tsan/" \
    "$here/scripts/run-tests.sh" \
    "$here/build-tsan" -R '^(OrderedVerifier|FileCheckEngine|FileCheckEngineWindow|EachLaneKernel/LaneFileChecks(ByRule)?|OneAfterAnotherAndManyAtOnce/ListVerifyRun|ListCreationRun)\.'; then
    summary+=("Failed: the engine's tests of build-tsan/, with ThreadSanitizer (above)")
    failed=true
fi

echo "Time taken:"
printf '%s\n' "${took[@]}"
[ ${#summary[@]} -eq 0 ] || printf '%s\n' "${summary[@]}"
! $failed
