#!/usr/bin/env bash
# Once as a user would: Thunar with a window manager on a virtual display, a right-click on
# a download beside its SHA256SUMS, "Check checksum..." chosen from the menu, and Marbleck
# Sumwick's window with the file in its first box and the published sum offered. Leaves
# a screenshot of each step in SCREENSHOTS.
# It installs what it needs into this machine's /usr: Thunar, a window manager and the
# tools that drive them, and the packages that scripts/package.sh made in build/ (the
# program's and Thunar's menu items), which stay installed. Run it as root, where that
# may be done.
# Usage: tests/fm/thunar_right_click.sh SCREENSHOTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_folder=$(cd "$here/../.." && pwd)
screenshots=$(mkdir -p "$1" && cd "$1" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "Run it as root: it installs packages." >&2; exit 1; }
"$source_folder/scripts/install-deps.sh" thunar openbox xdotool imagemagick
version=$("$source_folder/build-package/app/MKSUMW" --version | sed -n '1s/^Marbleck Sumwick v//p')
arch=$(dpkg --print-architecture)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    "$source_folder/build/marbleck-sumwick_${version}_$arch.deb" \
    "$source_folder/build/marbleck-sumwick-thunar_${version}_$arch.deb" >/dev/null

source "$here/../support/own_x_server.sh" thunar-right-click
mkdir "$work/Downloads"
printf 'the bytes of a download\n' >"$work/Downloads/release.iso"
(cd "$work/Downloads" && sha256sum release.iso >SHA256SUMS)

export work here screenshots
# The program, started by Thunar, tells the accessibility bus what it shows.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    openbox >"$work/openbox.log" 2>&1 &
    thunar "$work/Downloads" >"$work/thunar.log" 2>&1 &
    /usr/bin/python3 "$here/right_click_in_thunar.py" release.iso "Check checksum..." \
        "Use the SHA-256 sum from SHA256SUMS (not signed)" "$screenshots"
    shown=$?
    pkill -P $$ || true
    exit $shown
' 2>"$work/session.log" || { cat "$work/session.log" "$work/thunar.log"; exit 1; }
