#!/usr/bin/env bash
# The completion of MKSUMW, loaded into bash with bash-completion: options from the
# program's --help, numbers of jobs, only checksum lists and folders among the files, and
# every file and folder after the window's --compare and --create.
# Usage: bash_completion_test.sh COMPLETION PROGRAM_FOLDER WORK_FOLDER
set -uo pipefail
completion=$1
export PATH=$2:$PATH
rm -rf "$3" && mkdir -p "$3/folder" && cd "$3" || exit 1
touch a.md5 b.SHA256 c.sfv SHA256SUMS md5sums.txt B2SUMS notes.txt list.md5.bak
source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

failures=0
# Completes LINE (a trailing blank starts a new word) and compares the sorted offers.
expect() {
    local line=$1 expected=$2
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _MKSUMW MKSUMW "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
    if [ "$offered" != "$expected" ]; then
        echo "FAIL: '$line' offers '$offered', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
}

expect "MKSUMW --ch" "--check"
expect "MKSUMW --check --st" "--status --strict"
expect "MKSUMW --check --jobs " "$(seq 1 "$(nproc)" | LC_ALL=C sort | xargs)"
expect "MKSUMW --check -j 1" "1"
expect "MKSUMW --check --veri" "--verify-signature"
expect "MKSUMW --check --key-file a" "a.md5"
expect "MKSUMW --check " "B2SUMS SHA256SUMS a.md5 b.SHA256 c.sfv folder md5sums.txt"
expect "MKSUMW " "B2SUMS SHA256SUMS a.md5 b.SHA256 c.sfv folder md5sums.txt"
expect "MKSUMW --help " ""
expect "MKSUMW --cr" "--create"
every_file="B2SUMS SHA256SUMS a.md5 b.SHA256 c.sfv folder list.md5.bak md5sums.txt notes.txt"
expect "MKSUMW --compare " "$every_file"
expect "MKSUMW --create notes.txt -- " "$every_file"
exit $((failures > 0))
