#!/usr/bin/env bash
# Configures and builds into the folder given (default build/): everything, or only the
# target named with --target. A folder configured before keeps its options, but for
# BUILD_TESTING given anew (-DBUILD_TESTING=OFF builds without the tests and installs none
# of the packages only they need).
# Usage: scripts/build.sh [--target NAME] [FOLDER [CMAKE OPTIONS...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=()
if [ "${1:-}" = --target ]; then
    target=(--target "$2")
    shift 2
fi
folder=${1:-build}
shift || true
cd "$here"
configured=$(sed -n 's/^BUILD_TESTING:BOOL=//p' "$folder/CMakeCache.txt" 2>/dev/null || true)
testing=${configured:-ON}
for option in "$@"; do
    case $option in -DBUILD_TESTING=*) testing=${option#-DBUILD_TESTING=} ;; esac
done
deps=()
[ "$testing" != OFF ] || deps=(--program-only)
"$here/scripts/install-deps.sh" "${deps[@]}"
if [ ! -f "$folder/build.ninja" ]; then
    cmake -S . -B "$folder" -G Ninja "$@"
elif [ -n "$configured" ] && [ "$testing" != "$configured" ]; then
    cmake -S . -B "$folder" -DBUILD_TESTING="$testing"
fi
# Without a session's runtime folder (root in a container, su), Qt says so on every start,
# also when the build lists the window tests, and makes one in /tmp: use a private one.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(cd "$folder" && pwd)/runtime}
cmake --build "$folder" "${target[@]}"
