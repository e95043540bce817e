#!/bin/sh
# Builds the Debian package from the build tree with CPack and checks it as an admin's tools
# would: lintian reports no error or warning and none of its hardening or stripping tags (the
# program is built with Debian's hardening flags, full RELRO included), the control fields name
# what the program loads at run time besides the libraries it links, each once, and recommend
# Qt's Wayland plugin, the description says what the program is about, and the package carries
# the teachers' guide.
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

lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$out/lintian" 2>&1 \
  || fail "lintian reports errors or warnings"
cat "$out/lintian"
for tag in hardening-no-fortify-functions hardening-no-bindnow hardening-no-relro hardening-no-pie \
           binary-has-unneeded-section unstripped-binary-or-object; do
  ! grep -q " $tag" "$out/lintian" || fail "lintian: $tag"
done

depends=$(dpkg-deb -f "$deb" Depends)
# From dpkg-shlibdeps (the linked libraries), then the run-time loaded packages.
for package in libqt6widgets6 libqt6opengl6 libstdc++6 libqt6gui6 libglx-mesa0 libgl1-mesa-dri fonts-crosextra-carlito; do
  echo "$depends" | grep -q "\\b$package\\b" || fail "Depends lacks $package: $depends"
done
for package in $(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sort | uniq -d); do
  fail "Depends names $package twice: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -q '\bqt6-wayland\b' || fail "qt6-wayland is not recommended"
description=$(dpkg-deb -f "$deb" Description)
for word in CAN multiplexage; do
  echo "$description" | grep -qw "$word" || fail "the description never says $word"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section is not education"
dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>' || fail "maintainer has no address"

dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/simulateur" | grep -q ', stripped' || fail "the program is not stripped"
[ -f "$out/root/usr/share/applications/$id.desktop" ] || fail "the package has no desktop entry"
[ -f "$out/root/usr/share/doc/simulateur-multiplexage/guide-enseignant.html" ] || fail "the package has no teachers' guide"
# The texts name the guide where the package puts it, not where CPack staged it.
grep -q "Exec=xdg-open /usr/share/doc/simulateur-multiplexage/guide-enseignant.html" \
  "$out/root/usr/share/applications/$id.desktop" || fail "the menu entry does not open the installed guide"
gzip -dc "$out/root/usr/share/man/man1/simulateur.1.gz" | grep -q '^\.I /usr/share/doc/simulateur-multiplexage/guide-enseignant.html$' \
  || fail "the manual page does not name the installed guide"
readelf -lW "$out/root/usr/bin/simulateur" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
readelf -dW "$out/root/usr/bin/simulateur" | grep -q 'FLAGS.*BIND_NOW' || fail "the program is not bound at load (no BIND_NOW)"
readelf -sW --dyn-syms "$out/root/usr/bin/simulateur" | grep -q '__[a-z]*_chk@' || fail "the program calls no fortified function"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): lintian reports no error or warning, nor any hardening tag; Depends: $depends"
