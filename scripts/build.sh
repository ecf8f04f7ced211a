#!/usr/bin/env bash
# Configures and builds into the folder given (default build/): everything, or only the
# target named with --target. A folder configured before keeps its options, but for those
# given anew with another value (-DBUILD_TESTING=OFF builds without the tests and installs
# none of the packages only they need).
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
# An option given anew with another value than the folder's reconfigures it.
changed=false
for option in "$@"; do
    case $option in
    -D*=*)
        name=${option#-D}
        name=${name%%=*}
        name=${name%%:*}
        value=${option#*=}
        [ "$(sed -n "s/^$name:[A-Z]*=//p" "$folder/CMakeCache.txt" 2>/dev/null)" = "$value" ] ||
            changed=true
        ;;
    esac
done
if [ ! -f "$folder/build.ninja" ]; then
    cmake -S . -B "$folder" -G Ninja "$@"
elif $changed; then
    cmake -S . -B "$folder" "$@"
fi
# Without a session's runtime folder (root in a container, su), Qt says so on every start,
# also when the build lists the window tests, and makes one in /tmp: use a private one.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(cd "$folder" && pwd)/runtime}
cmake --build "$folder" "${target[@]}"
