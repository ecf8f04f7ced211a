#!/usr/bin/env bash
# Configures and builds into the folder given (default build/).
# Usage: scripts/build.sh [FOLDER [CMAKE OPTIONS...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-build}
shift || true
cd "$here"
"$here/scripts/install-deps.sh"
if [ ! -f "$folder/build.ninja" ]; then
    cmake -S . -B "$folder" -G Ninja "$@"
fi
cmake --build "$folder"
