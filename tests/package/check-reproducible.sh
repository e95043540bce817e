#!/bin/sh
# The same commit gives the same .deb, byte for byte, whatever folder it is built in and
# whenever its files were checked out: the package of this build tree, against the package of a
# fresh clone of the commit at a path of another length with every file's time moved years back,
# configured alike (the build tree's place in the sources, its build type, warnings-as-errors and
# Debian-flags settings) and built from nothing (the program and what the package installs). On
# a difference, the files that differ.
#
#     check-reproducible.sh <source tree> <build tree>
#
# The commit built is the source tree's HEAD with its uncommitted changes to tracked files, which
# is what the build tree was built from; a file the build uses that git does not track makes the
# two differ, as it should.
set -eu

source=$(realpath "$1")
build=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commit=$(git -C "$source" stash create 2>/dev/null || true)
[ -n "$commit" ] || commit=$(git -C "$source" rev-parse HEAD)
# A commit of uncommitted changes is made now: both packages carry HEAD's time, which this tree's
# package takes from git when SOURCE_DATE_EPOCH is not set.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

# package <build tree> <name>: the tree's .deb, made by CPack in $work/<name>, logged to
# $work/<name>.log.
package() {
  mkdir "$work/$2"
  cpack --config "$1/CPackConfig.cmake" -B "$work/$2" >>"$work/$2.log" 2>&1 \
    || { tail -n 50 "$work/$2.log" >&2; exit 1; }
  set -- "$work/$2"/*.deb
  [ "$#" -eq 1 ] && [ -f "$1" ] || { echo "FAIL: no single .deb in $(dirname "$1")" >&2; exit 1; }
  echo "$1"
}

first=$(package "$build" here)

# The clone's, configured as this tree is.
setting() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
case $build in
  "$source"/*) place=${build#"$source"/} ;;
  *) echo "FAIL: the build tree $build is not inside the sources $source: its path would differ in the debug data" >&2
     exit 1 ;;
esac
clone=$work/clone-at-a-longer-path
# Sharing the source's objects, where a stash commit (reachable from no branch) lies too.
git clone --quiet --shared --no-checkout "$source" "$clone"
git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit"
find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
cmake -S "$clone" -B "$clone/$place" -G Ninja \
  -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="$(setting CMAKE_COMPILE_WARNING_AS_ERROR)" \
  -DDEBIAN_BUILD_FLAGS="$(setting DEBIAN_BUILD_FLAGS)" >"$work/clone.log" 2>&1 \
  || { cat "$work/clone.log" >&2; exit 1; }
cmake --build "$clone/$place" --target simulateur packaging_docs >>"$work/clone.log" 2>&1 \
  || { tail -n 50 "$work/clone.log" >&2; exit 1; }
second=$(package "$clone/$place" clone)

if cmp -s "$first" "$second"; then
  echo "$(basename "$first"): the same $(wc -c <"$first") bytes from this tree and from a clone elsewhere ($(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ))"
  exit 0
fi

echo "FAIL: this tree and the clone give different packages" >&2
for deb in "$first" "$second"; do
  mkdir -p "$deb.x/control"
  dpkg-deb -x "$deb" "$deb.x/root"
  dpkg-deb -e "$deb" "$deb.x/control"
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.x/list"
done
diff -r "$first.x" "$second.x" >&2 || true
exit 1
