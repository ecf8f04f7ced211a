#!/usr/bin/env bash
# Runs the tests of the plain build (build/, made by scripts/test.sh) once more as an
# ordinary user created for the purpose, in a fresh clone of this repository, and fails
# if a test fails or the run leaves anything of that user's under /tmp.
# Needs root: it creates the user (and removes it afterwards) and a private mount
# namespace. Nothing is rebuilt: the user gets a copy of build/ made of hard links, which
# it may read and run but not change, and the namespace shows the clone and that copy at
# the paths the build was made at, since the build has those paths written into it.
# Where the user may not enter a folder on the way to this checkout (a clone in /root),
# the namespace covers the first such folder with an empty one the user may enter, which
# holds only the way to the clone.
# Exits with 77 where the machine allows no such run (no root, no mount namespace, no
# user can be created), after saying why in one line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
user=${MKSUMW_TEST_USER:-mksumw-tester}
work=$here/build-as-user

cannot() {
    echo "Skipped the tests as an ordinary user: $1" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || cannot "it needs root, to create the user"
# In a chroot whose root is no mount point, unshare cannot make the namespace's mounts
# private, but it can leave their propagation unchanged: then a mount made in it may show
# outside as well, so every mount is undone before the namespace ends.
if unshare --mount --propagation private true 2>/dev/null; then
    propagation=private
elif unshare --mount --propagation unchanged true 2>/dev/null; then
    propagation=unchanged
else
    cannot "this machine allows no private mount namespace (unshare --mount was refused)"
fi
if [ ! -f "$here/build/CTestTestfile.cmake" ]; then
    echo "No tests in build/: run scripts/test.sh (or scripts/build.sh) first" >&2
    exit 1
fi

created_user=false
hold=""
cleanup() {
    rm -rf "$work"
    [ -z "$hold" ] || rmdir "$hold"
    if $created_user; then
        userdel --remove "$user" 2>/dev/null || true
    fi
}
trap cleanup EXIT
if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$user" || cannot "useradd failed"
    created_user=true
fi
# The first folder on the way to this checkout that the user may not enter, if any.
closed=""
way=""
IFS=/ read -ra names <<<"${here#/}"
for name in "${names[@]:0:${#names[@]}-1}"; do
    way+=/$name
    if ! setpriv --reuid="$user" --regid="$user" --init-groups test -x "$way"; then
        closed=$way
        break
    fi
done
if [ -n "$closed" ]; then
    unshare --mount --propagation "$propagation" sh -c 'mount -t tmpfs none "$1" && umount "$1"' \
        sh "$closed" 2>/dev/null ||
        cannot "the user may not enter $closed, and no folder could be mounted over it"
    hold=$(mktemp -d /tmp/mksumw-as-user-XXXXXX) # a mount point outside the covered folder
fi
# The user's own clone is no leftover, where this checkout itself lies under /tmp. Other
# tests may make and remove folders there meanwhile (they run side by side, and a test
# may run this script): one that vanishes under find is no leftover either.
leftovers() {
    find /tmp -xdev -ignore_readdir_race -mindepth 1 -path "$work" -prune -o -user "$user" \
        -prune -print 2>/dev/null || true
}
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
# The package test is left out: it checks what the package holds, which does not depend
# on who builds it, and the user would build the program for the package once more, with
# a compiler cache of its own, which is empty; so are the layering probes, which only
# compile a line each, as they did a moment ago, and the fault sweep, whose every fault
# is injected into the program's calls, as root or not, and which the sanitizer pass runs.
log=$here/build/test-as-user.log
echo "Running the tests as the ordinary user $user, in a fresh clone (log: build/test-as-user.log)"
status=0
unshare --mount --propagation "$propagation" bash -euc '
    clone=$1 here=$2 user=$3 closed=$4 hold=$5
    undo() {
        umount --recursive --lazy "$here" 2>/dev/null || true
        [ -z "$closed" ] || umount --recursive --lazy "$closed" "$hold" 2>/dev/null || true
    }
    trap undo EXIT
    if [ -n "$closed" ]; then
        mount --rbind "$clone" "$hold"
        mount -t tmpfs -o mode=0755 mksumw-as-user "$closed"
        mkdir -p "$here"
        clone=$hold
    fi
    mount --rbind "$clone" "$here"
    setpriv --reuid="$user" --regid="$user" --init-groups --reset-env \
        "$here/scripts/run-tests.sh" "$here/build" --label-exclude case --exclude-regex "^(debian_package_test|layering_.*|fault_sweep)\$"
' unshare "$work/clone" "$here" "$user" "$closed" "$hold" >"$log" 2>&1 || status=$?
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
