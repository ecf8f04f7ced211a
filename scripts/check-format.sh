#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says, and names
# each one that is not; `clang-format -i FILE` lays one out.
# Usage: scripts/check-format.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
    echo "The format check needs clang-format (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not laid out as .clang-format says (clang-format -i FILE... mends them):" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    exit 1
fi
