#!/usr/bin/env bash
# Builds the program (not its tests) and starts it. Arguments go to the program, e.g. a
# .md5 file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# A first build leaves out the tests, and the packages only they need.
options=()
[ -f "$here/build/CMakeCache.txt" ] || options=(-DBUILD_TESTING=OFF)
"$here/scripts/build.sh" --target MKSUMW build "${options[@]}"
# A private runtime folder when the session has none, as for the build (scripts/build.sh).
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$here/build/runtime}
exec "$here/build/app/MKSUMW" "$@"
