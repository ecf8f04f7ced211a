#!/usr/bin/env bash
# Runs the tests of the plain build (build/, made by scripts/test.sh) once more as an
# ordinary user created for the purpose, in a fresh clone of this repository, and fails
# if a test fails or the run leaves anything of that user's under /tmp.
# Needs root: it creates the user (and removes it afterwards) and a private mount
# namespace. Nothing is rebuilt: the user gets a copy of build/ made of hard links, which
# it may read and run but not change, and the namespace shows the clone and that copy at
# the paths the build was made at, since the build has those paths written into it.
# Exits with 77 where the machine allows no such run (no root, no mount namespace, no
# user can be created), after saying why.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
user=${MKSUMW_TEST_USER:-mksumw-tester}
work=$here/build-as-user

cannot() {
    echo "No run of the tests as an ordinary user: $1" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || cannot "it needs root, to create the user"
unshare --mount true 2>/dev/null || cannot "this machine allows no private mount namespace"
if [ ! -f "$here/build/CTestTestfile.cmake" ]; then
    echo "No tests in build/: run scripts/test.sh (or scripts/build.sh) first" >&2
    exit 1
fi

created_user=false
cleanup() {
    rm -rf "$work"
    if $created_user; then
        userdel --remove "$user" 2>/dev/null || true
    fi
}
trap cleanup EXIT
if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$user" || cannot "useradd failed"
    created_user=true
fi
# The user's own clone is no leftover, where this checkout itself lies under /tmp.
leftovers() { find /tmp -xdev -ignore_readdir_race -mindepth 1 -path "$work" -prune -o -user "$user" -prune -print; }
# Anything from an earlier, interrupted run would be blamed on this one.
leftovers | xargs -r -d '\n' rm -rf

rm -rf "$work"
mkdir -p "$work"
git clone --quiet --no-hardlinks "$here" "$work/clone"
chown -R "$user:" "$work/clone"
cp -al "$here/build" "$work/clone/build"
# Test logs, the runtime folder and the install manifest belong to whoever ran the tests;
# the user makes its own (the manifest is a hard link it could not rewrite).
rm -rf "$work/clone/build/Testing" "$work/clone/build/runtime" \
    "$work/clone/build/install_manifest.txt"
find "$work/clone/build" -type d -exec chown "$user:" {} +

# The same tests passed a moment ago: their list goes to a log, shown whole on a failure.
log=$here/build/test-as-user.log
echo "Running the tests as the ordinary user $user, in a fresh clone (log: build/test-as-user.log)"
status=0
unshare --mount --propagation private bash -euc '
    mount --rbind "$1" "$2"
    exec setpriv --reuid="$3" --regid="$3" --init-groups --reset-env \
        "$2/scripts/run-tests.sh" "$2/build"
' unshare "$work/clone" "$here" "$user" >"$log" 2>&1 || status=$?
if [ $status -eq 0 ]; then
    sed -n '/tests passed, /,$p' "$log"
else
    cat "$log"
fi

left=$(leftovers)
if [ -n "$left" ]; then
    echo "The tests left these under /tmp:" >&2
    echo "$left" >&2
    echo "$left" | xargs -r -d '\n' rm -rf
    status=1
fi
exit $status
