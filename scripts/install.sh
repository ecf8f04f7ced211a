#!/usr/bin/env bash
# Builds Marbleck Sumwick and installs it with its menu entry, icon, checksum list file
# types, AppStream data, manual page and bash completion (README: Install).
# Usage: scripts/install.sh [PREFIX]   (default /usr/local; ~/.local for yourself only)
# Uses sudo when the prefix is not yours to write.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-/usr/local}
"$here/scripts/build.sh" build
sudo=""
probe=$prefix
while [ ! -e "$probe" ]; do probe=$(dirname "$probe"); done
[ -w "$probe" ] || sudo=sudo
$sudo cmake --install "$here/build" --prefix "$prefix"
