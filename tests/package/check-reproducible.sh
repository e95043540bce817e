#!/bin/sh
# The same commit gives the same .deb, byte for byte, whatever folder it is built in and
# whenever its files were checked out: two clones at paths of different lengths, one with every
# file's time moved years back, each configured and built from nothing (the program and what
# the package installs), then packaged by CPack. On a difference, the files that differ.
#
#     check-reproducible.sh <source tree>
#
# The commit built is the source tree's HEAD with its uncommitted changes to tracked files.
set -eu

source=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commit=$(git -C "$source" stash create 2>/dev/null || true)
[ -n "$commit" ] || commit=$(git -C "$source" rev-parse HEAD)

build_package() {
  clone=$1
  # Sharing the source's objects, where a stash commit (reachable from no branch) lies too.
  git clone --quiet --shared --no-checkout "$source" "$clone"
  git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit"
  [ "${2:-}" = old ] && find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
  cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$clone.log" 2>&1 \
    || { cat "$clone.log" >&2; exit 1; }
  cmake --build "$clone/build" --target simulateur packaging_docs >>"$clone.log" 2>&1 \
    || { tail -n 50 "$clone.log" >&2; exit 1; }
  (cd "$clone/build" && cpack --config CPackConfig.cmake) >>"$clone.log" 2>&1 \
    || { tail -n 50 "$clone.log" >&2; exit 1; }
  set -- "$clone"/build/*.deb
  [ "$#" -eq 1 ] && [ -f "$1" ] || { echo "FAIL: no single .deb in $clone/build" >&2; exit 1; }
  echo "$1"
}

first=$(build_package "$work/a")
second=$(build_package "$work/clone-at-a-longer-path" old)

if cmp -s "$first" "$second"; then
  echo "$(basename "$first"): the same $(wc -c <"$first") bytes from both clones ($(git -C "$work/a" log -1 --format=%cI))"
  exit 0
fi

echo "FAIL: the two clones give different packages" >&2
for deb in "$first" "$second"; do
  mkdir -p "$deb.x/control"
  dpkg-deb -x "$deb" "$deb.x/root"
  dpkg-deb -e "$deb" "$deb.x/control"
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.x/list"
done
diff -r "$first.x" "$second.x" >&2 || true
exit 1
