#!/usr/bin/env bash
# A list named on the command line is verified on a display without a window manager
# (Xvfb alone, as xvfb-run gives), where the window is never activated: the status line
# that a screen reader reads says so. A file to check named "-reverse", which the window
# toolkit would take for its option, is taken into the first box with the sum beside it
# offered.
# Usage: command_line_on_bare_display.sh PROGRAM   (exits 77 when it cannot run here)
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/screen_reader_bus.sh" bare-display
printf abc > "$work/abc.txt"
printf '900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n' > "$work/list.md5"
printf abc > "$work/-reverse"
printf 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n' > "$work/-reverse.sha256"

# In a session bus of its own, with the accessibility bus on it: the program started from
# another folder, so that only the list's own folder finds abc.txt.
export work program here
if in_screen_reader_session '
    cd / && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        /usr/bin/python3 "$here/wait_for_accessible_text.py" "Marbleck Sumwick" \
        "1 file compared: 0 failed" 60 "$program" "$work/list.md5" 2> "$work/program.log" &&
    cd "$work" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        /usr/bin/python3 "$here/wait_for_accessible_text.py" "Marbleck Sumwick" \
        "Use the SHA-256 sum from -reverse.sha256 (not signed)" 60 "$program" --compare -- -reverse \
        2>> "$work/program.log"
'; then
    echo "PASSED: the list was verified and the file to check taken, without a window manager"
else
    cat "$work/session.log" "$work/program.log"
    echo "FAILED: the status line never said \"1 file compared: 0 failed\", or the sum of" \
        "-reverse was never offered"
    exit 1
fi
