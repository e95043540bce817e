#!/bin/sh
# What a PC without a graphics driver costs the Windows build, under Wine: the time to the first
# frame (bench_startup, the median of several starts) and the frames drawn during the 3 s turns
# (bench_turn), with the system's OpenGL (Wine's, on the X server's GLX: Mesa's llvmpipe here)
# and with the shipped software OpenGL (opengl32sw.dll, on an X server without GLX, where Qt
# finds no OpenGL 2 and takes it).
#
#     bench/windows-opengl.sh [build-windows] [starts]
#
# Needs `make windows` first.
set -eu
build=${1:-build-windows}
starts=${2:-5}
qt=$(scripts/build-qt-windows --cached)
mesa=$(scripts/build-mesa-windows --cached)
# Qt looks for opengl32sw.dll beside the program, as in the installed folder; the Windows build
# puts every program in the build folder itself.
cp "$mesa/opengl32sw.dll" "$mesa/libgallium_wgl.dll" "$build/"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for opengl in system software; do
  screen="-screen 0 1920x1200x24 -noreset"
  [ "$opengl" = software ] && screen="$screen -extension GLX"
  echo "== $opengl OpenGL"
  first=$(xvfb-run -a -s "$screen" sh -c "for i in \$(seq $starts); do scripts/wine-run '$qt/bin' '$build/bench_startup.exe'; done" | median)
  echo "first frame: $first ms (from the start of main(), median of $starts starts)"
  xvfb-run -a -s "$screen" scripts/wine-run "$qt/bin" "$build/bench_turn.exe"
done
