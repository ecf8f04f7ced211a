#!/usr/bin/env bash
# The README's test command, run by root in a fresh clone inside a folder only root may
# enter (as a clone in /root): the pass as an ordinary user reaches the clone and passes,
# also where the namespace's mounts can only keep their propagation (a chroot), and
# leaves no mount behind; where the machine refuses that pass, the last line of the run
# says so. The build
# and its tests are small stand-ins; test.sh, test-as-user.sh and run-tests.sh are real.
# Usage: test_scripts_test.sh SOURCE_DIR   (exits with 77, skipped, when not run as root)
set -euo pipefail
source_dir=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: Skipped"
    echo "only root runs the tests once more as an ordinary user"
    exit 77
fi
scratch=$(mktemp -d) # mode 0700: only root may enter
trap 'rm -rf "$scratch"' EXIT
export MKSUMW_TEST_USER=mksumw-script-$$ # one of its own, where other test runs go on
failures=0
fail() {
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
}

# A project of the scripts under test and a build step that writes one test: it passes
# where it can read the checkout it was built from, at the path it was built at.
origin=$scratch/origin
mkdir -p "$origin/scripts"
cp "$source_dir"/scripts/{test.sh,test-as-user.sh,run-tests.sh,check-format.sh} "$origin/scripts/"
cat >"$origin/scripts/build.sh" <<'BUILD'
#!/usr/bin/env bash
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$1" != --target ] || shift 2
mkdir -p "$here/$1"
echo "add_test(reaches_the_checkout test -r \"$here/scripts/test.sh\")" >"$here/$1/CTestTestfile.cmake"
BUILD
chmod +x "$origin/scripts/build.sh"
git -C "$origin" init --quiet
git -C "$origin" add .
git -C "$origin" -c user.name=test -c user.email=test@localhost commit --quiet -m fixture
mkdir -m 0700 "$scratch/home"
git clone --quiet "$origin" "$scratch/home/project"
test=$scratch/home/project/scripts/test.sh

mounts_before=$(wc -l </proc/self/mountinfo)
every_pass_runs() { # what: the three passes ran and passed, one as the ordinary user
    [ "$(grep -c '100% tests passed' <<<"$output")" -eq 3 ] ||
        fail "$1: not every pass ran and passed: $output"
    grep -q "^Running the tests as the ordinary user $MKSUMW_TEST_USER" <<<"$output" ||
        fail "$1: no pass as an ordinary user: $output"
    [ "$(wc -l </proc/self/mountinfo)" -eq "$mounts_before" ] ||
        fail "$1: mounts were left behind: $(cat /proc/self/mountinfo)"
}
output=$("$test" 2>&1) || fail "test.sh in a folder only root may enter: $output"
every_pass_runs "a private namespace"

# A chroot whose root is no mount point: a namespace can be had only with the mounts'
# propagation left unchanged, and the pass runs there too.
mkdir "$scratch/unchanged-only"
cat >"$scratch/unchanged-only/unshare" <<FAKE
#!/bin/sh
for argument; do [ "\$argument" != unchanged ] || exec $(command -v unshare) "\$@"; done
echo "unshare: cannot change root filesystem propagation: Invalid argument" >&2
exit 1
FAKE
chmod +x "$scratch/unchanged-only/unshare"
output=$(PATH=$scratch/unchanged-only:$PATH "$test" 2>&1) ||
    fail "test.sh where only an unchanged propagation is allowed: $output"
every_pass_runs "propagation unchanged"

# A machine that refuses a private mount namespace (a chroot whose root is no mount point).
mkdir "$scratch/refusing"
printf '#!/bin/sh\nexit 1\n' >"$scratch/refusing/unshare"
chmod +x "$scratch/refusing/unshare"
output=$(PATH=$scratch/refusing:$PATH "$test" 2>&1) || fail "a refused pass failed the run: $output"
last="Skipped the tests as an ordinary user: this machine allows no private mount namespace (unshare --mount was refused)"
[ "$(tail -n 1 <<<"$output")" = "$last" ] || fail "the run did not end saying why: $output"
[ "$(grep -c '^Skipped the tests as an ordinary user' <<<"$output")" -eq 2 ] ||
    fail "the reason was not said once where it happened and once at the end: $output"

! id "$MKSUMW_TEST_USER" >/dev/null 2>&1 || fail "the user $MKSUMW_TEST_USER was left behind"
[ $failures -eq 0 ]
