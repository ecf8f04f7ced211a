#!/usr/bin/env bash
# Runs the tests of a build folder headless, then names each skipped test with the reason
# it gave (ctest itself shows the output of failed tests only).
# Usage: scripts/run-tests.sh FOLDER
set -euo pipefail
cd "$1"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 || status=$?
awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
     reason { print "Skipped " test ": " ($0 == "" ? "(it gave no reason)" : $0); reason = 0 }
     /: Skipped$/ { reason = 1 }' Testing/Temporary/LastTest.log
exit $status
