#!/usr/bin/env bash
# Builds Marbleck Sumwick and starts it. Arguments go to the program, e.g. a .md5 file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" build
exec "$here/build/app/MKSUMW" "$@"
