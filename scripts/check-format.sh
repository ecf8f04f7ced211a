#!/usr/bin/env bash
# Checks that every C and C++ file of the tree is laid out as .clang-format says, and names
# each one that is not; `clang-format -i FILE` lays one out.
# Usage: scripts/check-format.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
    echo "The format check needs clang-format (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# One clang-format for many files, on every processor: starting one for each file took
# most of the time. The files it finds wrongly laid out are those its errors name.
said=$(git ls-files -z -- '*.cpp' '*.h' '*.c' |
    xargs -0 -r -n 64 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 >/dev/null || true)
unformatted=()
while IFS= read -r file; do
    [ -z "$file" ] || unformatted+=("$file")
done < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$said" |
    sort -u)
if [ ${#unformatted[@]} -eq 0 ] && grep -q 'error' <<<"$said"; then
    echo "clang-format failed:" >&2
    echo "$said" >&2
    exit 1
fi
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not laid out as .clang-format says (clang-format -i FILE... mends them):" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    exit 1
fi
