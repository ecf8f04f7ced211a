#!/usr/bin/env bash
# Builds Marbleck Sumwick and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" build
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
