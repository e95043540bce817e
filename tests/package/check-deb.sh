#!/bin/sh
# Builds the Debian package from the build tree with CPack and checks it as an admin's tools
# would: lintian finds no error, the control fields name what the program loads at run time
# besides the libraries it links, and the program inside is stripped.
#
#     check-deb.sh <build tree> <application id>
set -eu

build=$1
id=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; exit 1; }
set -- "$out"/*.deb
[ "$#" -eq 1 ] && [ -f "$1" ] || { echo "FAIL: cpack wrote no single .deb" >&2; exit 1; }
deb=$1

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
# From dpkg-shlibdeps (the linked libraries), then the run-time loaded packages.
for package in libqt6widgets6 libqt6openglwidgets6 libstdc++6 libqt6gui6 libglx-mesa0 libgl1-mesa-dri fonts-crosextra-carlito; do
  echo "$depends" | grep -q "\\b$package\\b" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section is not education"
dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>' || fail "maintainer has no address"

dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/simulateur" | grep -q ', stripped' || fail "the program is not stripped"
[ -f "$out/root/usr/share/applications/$id.desktop" ] || fail "the package has no desktop entry"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): lintian clean of errors; Depends: $depends"
