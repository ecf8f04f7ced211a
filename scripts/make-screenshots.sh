#!/usr/bin/env bash
# Makes the pictures of the README: each tab at work and the About window, saved in
# docs/. Runs the program under Xvfb (scripts/screenshot.sh) on a few sample files and
# drives it with the keyboard as a user would.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" build
docs=$here/docs
mkdir -p "$docs"
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT

mkdir "$samples/Downloads"
cd "$samples/Downloads"
head -c 3000000 /dev/urandom >holiday-photos.zip
head -c 800000 /dev/urandom >installer.iso
printf 'Shopping list\nmilk\nbread\n' >notes.txt
md5sum holiday-photos.zip installer.iso notes.txt | sed 's/  / */; s/$/\r/' >downloads.md5
# One file changed after the list was made, so the list shows a failure too.
printf 'Shopping list\nmilk\nbread\neggs\n' >notes.txt
installer_sum=$(md5sum installer.iso | cut -c1-32)

shot() {
    local out=$1 window=$2 keys=$3
    shift 3
    SHOT_WINDOW=$window SHOT_KEYS=$keys SHOT_WAIT=3 "$here/scripts/screenshot.sh" "$out" "$@"
    echo "wrote $out"
}
main='^Marbleck Sumwick$'
# Focus starts on Close; Tab reaches the tab strip, then the tab's first control.
key='xdotool key --delay 150'
type='xdotool type --delay 30'

shot "$docs/compare-single-file.png" "$main" "
    $key Tab Tab space; sleep 1.5
    $type installer.iso; $key Return; sleep 1
    $key Tab; $type $installer_sum; $key Tab Tab space; sleep 1"

shot "$docs/compare-from-md5-file.png" "$main" "sleep 1" "$samples/Downloads/downloads.md5"

shot "$docs/create-md5.png" "$main" "
    $key Tab Right Right Tab Tab Tab space; sleep 1.5
    $type '\"holiday-photos.zip\" \"installer.iso\" \"notes.txt\"'; $key Return; sleep 1.5"

shot "$docs/about.png" "^About" "
    w=\$(xdotool search --onlyvisible --name '$main' | tail -1)
    xdotool mousemove --window \$w 28 308 click 1; sleep 1.5"
