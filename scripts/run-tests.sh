#!/usr/bin/env bash
# Runs the tests of a build folder headless, as many at once as the machine has processors
# (CTEST_PARALLEL_LEVEL, when set, says otherwise), then names each skipped test with the
# reason it gave (ctest itself shows the output of failed tests only); tests skipped for the
# same reason share one line.
# Usage: scripts/run-tests.sh FOLDER [CTEST OPTIONS...]
set -euo pipefail
cd "$1"
shift
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 \
    --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" || status=$?
# A test program's share runs many tests in one process: there gtest names each test.
awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
     /^\[ RUN      \] / { test = $4 }
     reason {
         why = $0 == "" ? "(it gave no reason)" : $0
         if (!(why in count)) { order[++reasons] = why; first[why] = test }
         count[why]++
         reason = 0
     }
     /: Skipped$/ { reason = 1 }
     END {
         for (i = 1; i <= reasons; i++) {
             why = order[i]
             if (count[why] == 1)
                 print "Skipped " first[why] ": " why
             else
                 print "Skipped " count[why] " tests (" first[why] " and " count[why] - 1 " more): " why
         }
     }' Testing/Temporary/LastTest.log
exit $status
