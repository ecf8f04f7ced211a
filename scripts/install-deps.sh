#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing,
# and any further packages named as arguments (the screenshot and fuzzing scripts name
# their own); with --program-only, not those only the tests need. Prints one line before
# the install and one after; apt's own output goes to build/install-deps.log and is shown
# only when the install fails.
# Usage: scripts/install-deps.sh [--program-only] [PACKAGE...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# The file managers' extension libraries build the menu items' modules, which the package
# test packs; desktop-file-validate (below) checks Dolphin's service menus. The signature
# tests make their keys with gpg, which needs gpg-agent to make one.
test_packages=(nettle-dev libgtest-dev clang-format
    xvfb dbus-daemon at-spi2-core python3-pyatspi gpg-agent minisign signify-openbsd
    libnautilus-extension-dev libthunarx-3-dev libcaja-extension-dev)
if [ "${1:-}" = --program-only ]; then
    test_packages=()
    shift
fi
# ccache lets a second build folder (the sanitizer build's tests, a fresh clone) take what
# an earlier build compiled instead of compiling it again.
packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland libxcb1-dev
    libcurl4-openssl-dev libssl-dev libb2-dev zlib1g-dev libjpeg62-turbo-dev gpgv gpg
    "${test_packages[@]}"
    fonts-wine fonts-liberation
    desktop-file-utils shared-mime-info python3 openssl
    help2man dpkg-dev file lintian appstream bash-completion man-db bsdextrautils
    "$@"
)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    # sudo asks for a password here, before apt's output is sent to the log.
    if command -v sudo >/dev/null && sudo -v; then
        as_root=(sudo)
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
fi

mkdir -p "$here/build"
log=$here/build/install-deps.log
what="${#missing[@]} missing Debian package"
[ ${#missing[@]} -eq 1 ] || what+=s
echo "Installing $what: ${missing[*]}"
if ! {
    "${as_root[@]}" apt-get update &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "${missing[@]}"
} >"$log" 2>&1; then
    echo "Installing the packages failed. The end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
fi
echo "Installed them (apt's output: build/install-deps.log)"
