#!/usr/bin/env bash
# Builds the Debian packages with scripts/package.sh and checks them: the program's and one
# for each file manager's menu items, their names and version, that each carries exactly
# the files of an install of its part into /usr (whose window module lies in the multiarch
# library folder), that the program's dependencies are those dpkg-shlibdeps finds for its
# program and window and name no file manager, that each file manager's package depends
# on the program, on its file manager and on what dpkg-shlibdeps finds for its module, and
# that lintian reports no error and no warning on any.
# Usage: debian_package_test.sh SOURCE_FOLDER BUILD_FOLDER WORK_FOLDER
set -uo pipefail
source_folder=$1 build_folder=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mapfile -t debs < <("$source_folder/scripts/package.sh" | grep '\.deb$')
[ ${#debs[@]} -gt 0 ] || { echo "FAIL: package.sh" >&2; exit 1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)
version=$("$source_folder/build-package/app/MKSUMW" --version | sed -n '1s/^Marbleck Sumwick v//p')
deb=$(dirname "${debs[0]}")/marbleck-sumwick_${version}_$arch.deb
# The install components and their packages: the program's, and one for each file
# manager (scripts/install-deps.sh installs the extension libraries of all three).
declare -A packages=([program]=marbleck-sumwick_${version}_$arch.deb
    [nautilus]=marbleck-sumwick-nautilus_${version}_$arch.deb
    [thunar]=marbleck-sumwick-thunar_${version}_$arch.deb
    [caja]=marbleck-sumwick-caja_${version}_$arch.deb
    [nemo]=marbleck-sumwick-nemo_${version}_all.deb
    [dolphin]=marbleck-sumwick-dolphin_${version}_all.deb)
made=$(printf '%s\n' "${debs[@]##*/}" | LC_ALL=C sort | xargs)
expected=$(printf '%s\n' "${packages[@]}" | LC_ALL=C sort | xargs)
[ "$made" = "$expected" ] || fail "package.sh made '$made', not '$expected'"
[ "${debs[0]}" = "$deb" ] || fail "package.sh names ${debs[0]} first, not the program's package"

# Each package's files against a staged install of its part of this build into /usr.
for component in "${!packages[@]}"; do
    package=$(dirname "$deb")/${packages[$component]}
    [ -e "$package" ] || continue
    [ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "$package's version is not $version"
    DESTDIR=$work/install-$component cmake --install "$build_folder" --prefix /usr \
        --component "$component" >/dev/null || fail "install of $component"
    (cd "$work/install-$component" && find . ! -type d | sed 's|^\./||' |
        sed "s|^usr/lib/mksumw/|usr/lib/$multiarch/mksumw/|" | LC_ALL=C sort) >"$work/installed"
    dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' |
        LC_ALL=C sort >"$work/packaged-$component"
    diff -u "$work/installed" "$work/packaged-$component" ||
        fail "the files of $package differ from the install's"
done
for file in usr/bin/MKSUMW "usr/lib/$multiarch/mksumw/mksumw-window.so" \
    usr/share/man/man1/MKSUMW.1.gz usr/share/bash-completion/completions/MKSUMW \
    usr/share/applications/com.example.marbleck.Sumwick.desktop \
    usr/share/metainfo/com.example.marbleck.Sumwick.metainfo.xml \
    usr/share/mime/packages/marbleck-sumwick.xml usr/share/doc/marbleck-sumwick/copyright; do
    grep -qx "$file" "$work/packaged-program" || fail "the package lacks /$file"
done
for module in nautilus:nautilus/extensions-4 thunar:thunarx-3 caja:caja/extensions-2.0; do
    grep -qx "usr/lib/$multiarch/${module#*:}/marbleck-sumwick.so" \
        "$work/packaged-${module%%:*}" || fail "no module in /usr/lib/$multiarch/${module#*:}"
done

# The dependencies are what dpkg-shlibdeps finds for the program and its window, which
# needs Qt's widgets.
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/shlibs/debian"
printf 'Source: marbleck-sumwick\n\nPackage: marbleck-sumwick\nArchitecture: any\n' \
    >"$work/shlibs/debian/control"
found=$(cd "$work/shlibs" && dpkg-shlibdeps -O "-e$work/root/usr/bin/MKSUMW" \
    "-e$work/root/usr/lib/$multiarch/mksumw/mksumw-window.so" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
depends=$(dpkg-deb -f "$deb" Depends)
# gpgv, which checks signatures, is run by name: dpkg-shlibdeps cannot find it.
if [ -z "$found" ] || [ "$depends" != "gpgv, $found" ]; then
    fail "the package depends on '$depends', dpkg-shlibdeps finds '$found' (and gpgv)"
fi
grep -q 'libqt6widgets6 (>= ' <<<"$depends" || fail "no dependency on Qt's widgets: $depends"
# Installing the program pulls in no file manager.
relations="$depends, $(dpkg-deb -f "$deb" Recommends)"
grep -qE 'nautilus|thunar|caja|nemo|dolphin' <<<"$relations" &&
    fail "the program's package asks for a file manager: $relations"

# A file manager's package: the program of its version, the file manager, and for a module
# what dpkg-shlibdeps finds in it.
for component in nautilus thunar caja nemo dolphin; do
    package=$(dirname "$deb")/${packages[$component]}
    depends=$(dpkg-deb -f "$package" Depends)
    wanted="marbleck-sumwick (>= $version), $component"
    module=$(grep '^usr/lib/.*\.so$' "$work/packaged-$component")
    if [ -n "$module" ]; then
        dpkg-deb -x "$package" "$work/root-$component"
        found=$(cd "$work/shlibs" && dpkg-shlibdeps -O "-e$work/root-$component/$module" \
            2>/dev/null | sed -n 's/^shlibs:Depends=//p')
        wanted="$wanted, $found"
    fi
    [ "$depends" = "$wanted" ] || fail "$package depends on '$depends', not '$wanted'"
done

# lintian leaves files of its own in TMPDIR: in the work folder they go with it. One run
# checks every package (each tag it reports names its package): lintian takes longer to
# start than to check one of these.
TMPDIR=$work lintian --fail-on error,warning --suppress-tags-from-file /dev/null "${debs[@]}" \
    >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
exit $((failures > 0))
