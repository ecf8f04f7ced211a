#!/usr/bin/env bash
# A screen reader hears the results: the first tab's verdict and the status lines of the
# other two tabs come as changes of their names over AT-SPI, the events a reader listens to,
# on a real X server (Xvfb) without a window manager.
# Usage: results_heard_on_xvfb.sh DRIVER   (the window driver; exits 77 when it cannot run)
set -euo pipefail
driver=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/screen_reader_bus.sh" results-heard
printf abc > "$work/abc.txt"
printf '900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n' > "$work/list.md5"
mkdir "$work/folder"
printf abc > "$work/folder/a.txt"
ln -s a.txt "$work/folder/link"

# Each run in turn, heard by a listener that was there before the window came.
export work driver here
if in_screen_reader_session '
    heard() {
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
            /usr/bin/python3 "$here/wait_for_accessible_text.py" --heard "Marbleck Sumwick" \
            "$1" 60 "$driver" --stay "${@:2}" >> "$work/driver.log" 2>&1
    }
    heard "The MD5 sums are different!" compare "$work/abc.txt" 00000000000000000000000000000000 &&
        heard "1 file compared: 0 failed" verify "$work/list.md5" &&
        heard "1 file added (1 skipped)" create "$work/folder" "$work/made.md5"
'; then
    echo "PASSED: the verdict and the status lines were heard"
else
    cat "$work/session.log" "$work/driver.log"
    echo "FAILED: a screen reader did not hear every result"
    exit 1
fi
