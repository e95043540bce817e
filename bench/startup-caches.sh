#!/bin/sh
# What Qt's and Mesa's shader disk caches save at start-up: the time to the first frame
# (bench_startup) with both caches warm in a cache folder of their own, then with both
# switched off (QT_DISABLE_SHADER_DISK_CACHE, MESA_SHADER_CACHE_DISABLE), alternating, and the
# median of each. Also lists what a start with the caches on writes under the cache folder.
#
#     xvfb-run -a -s "-screen 0 1920x1200x24" bench/startup-caches.sh [build/bench/bench_startup] [runs]
#
# On the 2-core build machine (Mesa 22.3 llvmpipe under Xvfb, other work running), medians of
# 7 to 9 runs: both caches warm 0.30-0.41 s; Qt's off alone 0.31 s (no measurable change);
# Mesa's off alone 0.60 s; both off 0.55-0.95 s. One start writes 17 files under
# mesa_shader_cache/ and 3 under Qt's qtshadercache-*/ (the program itself turns Qt's off).
set -eu

program=${1:-build/bench/bench_startup}
runs=${2:-11}
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT

warm() { XDG_CACHE_HOME=$cache "$program"; }
off() { XDG_CACHE_HOME=$cache QT_DISABLE_SHADER_DISK_CACHE=1 MESA_SHADER_CACHE_DISABLE=true "$program"; }

warm >/dev/null # fills the caches
echo "written under the cache folder by one start:"
(cd "$cache" && find . -type f | sed 's|^\./|  |' | sed 's|/[0-9a-f]\{30,\}.*|/…|' | sort | uniq -c)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$cache/warm.ms"
: >"$cache/off.ms"
i=0
while [ "$i" -lt "$runs" ]; do
  warm >>"$cache/warm.ms"
  off >>"$cache/off.ms"
  i=$((i + 1))
done
echo "time to the first frame, median of $runs (ms): caches warm $(median <"$cache/warm.ms"), caches off $(median <"$cache/off.ms")"
echo "  warm: $(tr '\n' ' ' <"$cache/warm.ms")"
echo "  off:  $(tr '\n' ' ' <"$cache/off.ms")"
