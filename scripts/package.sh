#!/usr/bin/env bash
# Builds the Debian package build/marbleck-sumwick_<version>_<arch>.deb, which installs
# the program under /usr (the window under /usr/lib/<multiarch>/mksumw/) with what
# `cmake --install` puts in place, and beside it one package of menu items for each file
# manager whose extension library is installed (marbleck-sumwick-nautilus_..., -thunar,
# -caja, and -nemo and -dolphin for all architectures). Prints their paths, the program's
# first. Install them with `sudo apt install ./build/marbleck-sumwick_..._amd64.deb` and
# the file manager's package beside it.
# The package's program is built for /usr in build-package/ (beside build/, so that the
# compiler cache gives it what build/ compiled): the program, its window and
# the manual page only, not the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$here/build-package
"$here/scripts/build.sh" --target debian_package_files "$folder" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
rm -rf "$folder/packages"
(cd "$folder" && cpack -G DEB -B "$folder/packages" >"$folder/cpack.log" 2>&1) || {
    echo "cpack failed; the end of $folder/cpack.log:" >&2
    tail -n 20 "$folder/cpack.log" >&2
    exit 1
}
mkdir -p "$here/build"
rm -f "$here"/build/marbleck-sumwick*.deb
for package in "$folder"/packages/marbleck-sumwick_*.deb "$folder"/packages/marbleck-sumwick-*.deb; do
    [ -e "$package" ] || continue
    mv "$package" "$here/build/"
    echo "$here/build/$(basename "$package")"
done
