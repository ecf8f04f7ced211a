#!/usr/bin/env bash
# The manual page renders without a warning from man or groff, names every option of
# the program's --help, and has the sections of our own.
# Usage: manual_page_test.sh PAGE PROGRAM
set -euo pipefail
page=$1 program=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
[ -z "$warnings" ] || fail "man -l warns: $warnings"
text=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | col -b)

for section in NAME SYNOPSIS DESCRIPTION "THE WINDOW" "EXIT STATUS" "LIST FORMS" \
    "DIFFERENCES FROM MD5SUM -C" ENVIRONMENT FILES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "no section $section"
done
for variable in MKSUMW_MD5_KERNEL MKSUMW_MD5_LANES; do
    grep -q "^ *$variable\$" <<<"$text" || fail "the page does not explain $variable"
done
options=$("$program" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
[ -n "$options" ] || fail "no options in $program --help"
for option in $options; do
    grep -q -- "$option" <<<"$text" || fail "the page does not name $option"
done
grep -q "^MKSUMW(1)" <<<"$text" || fail "the page is not MKSUMW(1)"
exit $((failures > 0))
