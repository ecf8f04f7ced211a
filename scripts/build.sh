#!/usr/bin/env bash
# Configures and builds into the folder given (default build/): everything, or only the
# target named with --target.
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
"$here/scripts/install-deps.sh"
if [ ! -f "$folder/build.ninja" ]; then
    cmake -S . -B "$folder" -G Ninja "$@"
fi
# Without a session's runtime folder (root in a container, su), Qt says so on every start,
# also when the build lists the window tests, and makes one in /tmp: use a private one.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(cd "$folder" && pwd)/runtime}
cmake --build "$folder" "${target[@]}"
