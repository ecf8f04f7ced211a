#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh and checks it: its name and version,
# that it carries exactly the files of an install into /usr (whose window module lies in
# the multiarch library folder), that its dependencies are those dpkg-shlibdeps finds for
# its program and window, and that lintian reports no error.
# Usage: debian_package_test.sh SOURCE_FOLDER BUILD_FOLDER WORK_FOLDER
set -uo pipefail
source_folder=$1 build_folder=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deb=$("$source_folder/scripts/package.sh" | tail -n 1) || { echo "FAIL: package.sh" >&2; exit 1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$("$source_folder/build-package/app/MKSUMW" --version | sed -n '1s/^Marbleck Sumwick v//p')
expected_name=marbleck-sumwick_${version}_$(dpkg --print-architecture).deb
[ "$(basename "$deb")" = "$expected_name" ] || fail "the package is $deb, not $expected_name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# The package's files against a staged install of this build into /usr.
DESTDIR=$work/install cmake --install "$build_folder" --prefix /usr >/dev/null || fail "install"
(cd "$work/install" && find . ! -type d | sed 's|^\./||' |
    sed "s|^usr/lib/mksumw/|usr/lib/$multiarch/mksumw/|" | LC_ALL=C sort) >"$work/installed"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort \
    >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from the install's"
for file in usr/bin/MKSUMW "usr/lib/$multiarch/mksumw/mksumw-window.so" \
    usr/share/man/man1/MKSUMW.1.gz usr/share/bash-completion/completions/MKSUMW \
    usr/share/applications/com.example.marbleck.Sumwick.desktop \
    usr/share/metainfo/com.example.marbleck.Sumwick.metainfo.xml \
    usr/share/mime/packages/marbleck-sumwick.xml usr/share/doc/marbleck-sumwick/copyright; do
    grep -qx "$file" "$work/packaged" || fail "the package lacks /$file"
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

# lintian leaves files of its own in TMPDIR: in the work folder they go with it.
TMPDIR=$work lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" \
    >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
exit $((failures > 0))
