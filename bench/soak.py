#!/usr/bin/python3
"""A soak of the program: random pointer and key events for a given time while a screen-reader
client walks the whole accessible tree, the program's resident memory (RSS) sampled throughout.

    xvfb-run -a -s "-screen 0 1920x1200x24" tests/accessibility/atspi-session \\
        bench/soak.py [--minutes 30] [--seed 1] [--sample 10] [build/app/simulateur]

Run the release build (the `build` tree of `make build`); a sanitized build's quarantine grows
by design. Needs an X display, the AT-SPI bus (atspi-session starts one) and pyatspi (Debian
package python3-pyatspi). Prints one line per sample (minutes, RSS in MiB, events, tree walks)
and a summary: RSS at the end of the warm-up (the first sixth of the run, at least one minute),
the lowest and highest after it, and the least-squares slope after it in MiB per hour.
Exits 1 if the program dies or leaves the bus, 0 otherwise; it judges nothing else.

On the 2-core build machine (RelWithDebInfo build, llvmpipe under Xvfb, about 9 events a second,
a walk of the 30 accessible objects every 25 events):
- 30 min, seed 1: 13338 events, 533 walks; RSS 156.8 MiB at start, 161.5 after 5 min, then
  161.0 to 168.0, 168.0 at the end (+14.5 MiB/h, in steps of 1-2 MiB that partly come back);
- 60 min, seed 2: 31088 events, 1243 walks; RSS 156.5 MiB at start, 161.3 after 10 min, then
  160.4 to 163.9, 162.9 at the end (+1.6 MiB/h): flat after the warm-up.
"""

import argparse
import random
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402
from atspiprogram import find_app, start_program  # noqa: E402

KEYS = ["Tab", "shift+Tab", "Left", "Right", "Up", "Down", "Home", "End", "space", "Return", "Escape",
        "BackSpace", "a", "7", "F", "Delete", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+z"]


def pump(seconds=0.0):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def walk(o, seen):
    """Reads what a screen reader reads of every object: role, name, states, value, text."""
    seen[0] += 1
    o.getRoleName()
    _ = o.name, o.description
    o.getState()
    try:
        o.queryValue().currentValue
    except NotImplementedError:
        pass
    try:
        t = o.queryText()
        t.getText(0, -1)
        t.caretOffset
    except NotImplementedError:
        pass
    try:
        o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        pass
    for child in o:
        if child is not None:
            walk(child, seen)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Events:
    """Random user actions inside the window's area, through the X server (XTest)."""

    def __init__(self, rng, area):
        self.rng = rng
        self.x, self.y, self.w, self.h = area

    def point(self):
        # Mostly over the bands, where the controls are.
        band = self.rng.random()
        if band < 0.2:
            y = self.rng.uniform(0, 50)
        elif band < 0.75:
            y = self.rng.uniform(self.h - 140, self.h)
        else:
            y = self.rng.uniform(0, self.h)
        return int(self.x + self.rng.uniform(0, self.w - 1)), int(self.y + min(y, self.h - 1))

    def one(self):
        kind = self.rng.random()
        if kind < 0.3:
            xdotool("mousemove", *map(str, self.point()))
        elif kind < 0.5:
            xdotool("mousemove", *map(str, self.point()), "click", "1")
        elif kind < 0.7:
            x, y = self.point()
            steps = [("mousemove", str(x), str(y)), ("mousedown", "1")]
            for _ in range(self.rng.randint(2, 12)):
                x += self.rng.randint(-40, 40)
                y += self.rng.randint(-40, 40)
                steps.append(("mousemove", str(x), str(y)))
            steps.append(("mouseup", "1"))
            for s in steps:
                xdotool(*s)
        elif kind < 0.75:
            xdotool("mousemove", *map(str, self.point()), "click", "--repeat", "2", "1")
        elif kind < 0.8:
            xdotool("mousemove", *map(str, self.point()), "click", "3")
            pump(0.05)
            xdotool("key", "Escape")
        elif kind < 0.83:
            xdotool("click", self.rng.choice(["4", "5"]))
        else:
            xdotool("key", self.rng.choice(KEYS))


def slope_per_hour(samples):
    n = len(samples)
    if n < 2:
        return float("nan")
    mt = sum(t for t, _ in samples) / n
    mr = sum(r for _, r in samples) / n
    var = sum((t - mt) ** 2 for t, _ in samples)
    return float("nan") if var == 0 else sum((t - mt) * (r - mr) for t, r in samples) / var * 60


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?", default="build/app/simulateur")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sample", type=float, default=10, help="seconds between RSS samples")
    parser.add_argument("--walk-every", type=int, default=25, help="events between two tree walks")
    args = parser.parse_args()
    program = start_program(args.program, "soak")
    rng = random.Random(args.seed)
    try:
        app = find_app(60)
        if app is None:
            sys.exit("soak: the program did not appear on the AT-SPI bus")
        window = next(c for c in app if c is not None)
        e = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        events = Events(rng, (e.x, e.y, e.width, e.height))
        print("soak: %s, pid %d, window %dx%d at %d,%d, %g min, seed %d"
              % (args.program, program.pid, e.width, e.height, e.x, e.y, args.minutes, args.seed))
        print("minutes  RSS(MiB)  events  walks  objects")
        start = time.monotonic()
        next_sample = start
        samples = []
        count = walks = objects = 0
        while True:
            now = time.monotonic()
            if program.poll() is not None:
                print("soak: the program ended with status %d after %.1f min" % (program.returncode, (now - start) / 60))
                return 1
            if now >= next_sample:
                t = (now - start) / 60
                rss = rss_mib(program.pid)
                samples.append((t, rss))
                print("%7.2f  %8.1f  %6d  %5d  %7d" % (t, rss, count, walks, objects), flush=True)
                next_sample += args.sample
                if t >= args.minutes:
                    break
            events.one()
            count += 1
            pump()
            if count % args.walk_every == 0:
                seen = [0]
                try:
                    walk(window, seen)
                except GLib.Error as error:
                    # An object that went away between listing and reading it.
                    print("soak: walk: %s" % error.message)
                walks += 1
                objects += seen[0]
        warm = max(1.0, args.minutes / 6)
        after = [(t, r) for t, r in samples if t >= warm]
        at_warm = after[0][1] if after else float("nan")
        print("soak: %d events, %d tree walks (%d objects read)" % (count, walks, objects))
        print("soak: RSS at start %.1f MiB; after %.1f min of warm-up %.1f MiB; then lowest %.1f, highest %.1f, "
              "at the end %.1f MiB; slope after warm-up %+.1f MiB/h"
              % (samples[0][1], warm, at_warm, min(r for _, r in after) if after else float("nan"),
                 max(r for _, r in after) if after else float("nan"), samples[-1][1], slope_per_hour(after)))
        return 0
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()


if __name__ == "__main__":
    sys.exit(main())
