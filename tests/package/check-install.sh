#!/bin/sh
# Installs the build into a fresh staging prefix, as a package would, and checks what a desktop
# meets: exactly the expected files, a desktop entry, AppStream metadata and icons that the
# freedesktop validators accept, one application id throughout, and the program started by the
# desktop entry's command from another folder showing a window of that class.
#
#     check-install.sh <build tree> <application id> <icon sizes...>
set -eu

build=$1
id=$2
shift 2
sizes=$*

stage=$(mktemp -d)
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$stage/usr" >/dev/null

# Exactly these files, nothing more.
expected=$(
  {
    echo usr/bin/simulateur
    echo "usr/share/applications/$id.desktop"
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo usr/share/doc/simulateur-multiplexage/copyright
    echo usr/share/doc/simulateur-multiplexage/changelog.gz
    echo usr/share/doc-base/simulateur-multiplexage
    echo usr/share/doc/simulateur-multiplexage/guide-enseignant.html
    echo usr/share/doc/simulateur-multiplexage/capture-capteur.png
    echo usr/share/doc/simulateur-multiplexage/capture-eclairage.png
    echo usr/share/doc/simulateur-multiplexage/capture-trame.png
    echo usr/share/doc/simulateur-multiplexage/capture-panne.png
    echo usr/share/man/man1/simulateur.1.gz
    for size in $sizes; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
  } | sort
)
installed=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
  fail "installed files differ from the expected list:"
  printf '%s\n' "$expected" >"$stage/expected"
  printf '%s\n' "$installed" >"$stage/installed"
  diff "$stage/expected" "$stage/installed" >&2 || true
fi

desktop="$stage/usr/share/applications/$id.desktop"
metainfo="$stage/usr/share/metainfo/$id.metainfo.xml"

# desktop-file-validate prints hints and warnings without failing: any output is a fault here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$metainfo" >"$stage/appstream" 2>&1 \
  || { cat "$stage/appstream" >&2; fail "appstreamcli validate rejected the metadata"; }

# One id: the metadata's, its launchable, the entry's icon and window class.
grep -q "<id>$id</id>" "$metainfo" || fail "metadata id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metadata does not launch $id.desktop"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry's icon is not $id"
grep -qx "StartupWMClass=$id" "$desktop" || fail "desktop entry's window class is not $id"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "metadata names no MIT licence"
grep -q "^License: Expat" "$stage/usr/share/doc/simulateur-multiplexage/copyright" || fail "copyright names no MIT (Expat) licence"

# The teachers' guide: a page whose pictures lie beside it, named by the menu entry's action,
# the metadata and the manual page at the path where this installation put it.
doc="$stage/usr/share/doc/simulateur-multiplexage"
guide="$doc/guide-enseignant.html"
if [ -f "$guide" ]; then
  grep -q '<html lang="fr">' "$guide" || fail "the guide is not a French web page"
  grep -q '<table>' "$guide" || fail "the guide's tables were not converted"
  for picture in $(sed -n 's/.*<img [^>]*src="\([^"]*\)".*/\1/p' "$guide"); do
    [ -f "$doc/$picture" ] || fail "the guide shows $picture, which is not installed beside it"
  done
  grep -q '<img ' "$guide" || fail "the guide shows no picture"
fi
[ "$(sed -n '/^\[Desktop Action guide\]/,/^\[/s/^Exec=//p' "$desktop")" = "xdg-open $guide" ] \
  || fail "the menu entry's action does not open $guide"
grep -q "$guide" "$metainfo" || fail "the metadata does not name $guide"
manpage=$(gzip -dc "$stage/usr/share/man/man1/simulateur.1.gz")
echo "$manpage" | grep -q "$guide" || fail "the manual page does not name $guide"
for code in 0 1 2; do
  echo "$manpage" | grep -qx "\.B $code" || fail "the manual page's EXIT STATUS lacks $code"
done

for size in $sizes; do
  icon="$stage/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -f "$icon" ] || continue
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" \
    || fail "icon ${size}x$size: $(file -b "$icon")"
done

# The entry's command, run as a menu would: from an unrelated folder, the program found on the
# PATH.
command=$(sed -n 's/^Exec=//p' "$desktop")
if [ -z "${DISPLAY:-}" ]; then
  fail "no X display: the installed program cannot be started"
else
  (cd "$stage" && PATH="$stage/usr/bin:$PATH" exec $command) &
  program=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --class "^$id\$" | head -n 1) || true
  if [ -z "$window" ]; then
    fail "no window of class $id appeared within 60 s"
  else
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"simulateur\", \"$id\"" ] || fail "window class: $class"
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed tree: $(echo "$installed" | wc -l) files, validators and window class as expected"
