#!/usr/bin/env bash
# Runs x11_clipboard_check on an X server of its own (Xvfb); exits 77 without Xvfb.
# Usage: x11_clipboard_on_xvfb.sh CHECK_PROGRAM
set -euo pipefail
check=$1
source "$(dirname "$0")/../support/own_x_server.sh" x11-clipboard
QT_QPA_PLATFORM=xcb "$check"
