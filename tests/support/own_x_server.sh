# Sourced by a test script that needs a real X server: starts an Xvfb of its own, without a
# window manager, ended with the script, and a scratch folder, removed with it.
# Afterwards $work is the scratch folder, and DISPLAY, XDG_RUNTIME_DIR (in the scratch
# folder) and, under AddressSanitizer, ASAN_OPTIONS are exported.
# Usage: source own_x_server.sh NAME   (exits the script with 77, skipped, without Xvfb)
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"; exit 77; }
work=$(mktemp -d "/tmp/mksumw-$1.XXXXXX")
x_server=
end_x_server() {
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; } || true
    rm -rf "$work"
}
trap end_x_server EXIT
# -displayfd writes the display's number once the server takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
x_server=$!
read -r -t 30 display < "$work/display" || { cat "$work/xvfb.log"; echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Under AddressSanitizer: X's keyboard library hands strndup a bounded buffer without a
# NUL, which the strict string checks take for an overflow; the program's own strings stay
# checked by every other test.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS=$ASAN_OPTIONS:strict_string_checks=0
