# Sourced by a test script that listens over AT-SPI as a screen reader does: exits the
# script with 77, skipped, without a session bus, the accessibility bus or pyatspi, then
# starts an Xvfb of its own (own_x_server.sh).
# Afterwards $launcher is the accessibility bus's launcher, and own_x_server.sh's are set.
# Usage: source screen_reader_bus.sh NAME
command -v dbus-run-session >/dev/null ||
    { echo "SKIPPED: dbus-run-session is not installed (dbus-daemon)"; exit 77; }
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "SKIPPED: the accessibility bus is not installed (at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIPPED: python3-pyatspi is not installed"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/own_x_server.sh" "$1"

# Runs the bash code given in a session bus of its own with the accessibility bus on it,
# its output in $work/session.log; returns the code's exit status. Variables the code uses
# must be exported.
in_screen_reader_session() {
    export launcher
    dbus-run-session -- bash -c '
        "$launcher" --launch-immediately > /dev/null 2>&1 &
        bash -c "$0"
        result=$?
        kill %1 2> /dev/null || true
        exit "$result"
    ' "$1" > "$work/session.log" 2>&1
}
