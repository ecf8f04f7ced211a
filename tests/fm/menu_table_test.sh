#!/usr/bin/env bash
# Runs a stand-in of a file manager (or the reader of the action files) and compares the
# menu items it shows, and the exact commands they start, with the table every file
# manager shares.
# Usage: menu_table_test.sh TABLE COMMAND...
set -uo pipefail
table=$1
shift
shown=$("$@") || { echo "FAIL: $* ended with status $?"; exit 1; }
if ! diff -u "$table" - <<<"$shown"; then
    echo "FAIL: the menu items of $* differ from $table (- expected, + shown)"
    exit 1
fi
