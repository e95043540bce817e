#!/usr/bin/python3
"""How long the program takes to answer a screen reader's questions while a mock-up change turns
the 3D assembly, against the same questions at rest.

    xvfb-run -a -s "-screen 0 1920x1200x24" tests/accessibility/atspi-session \\
        bench/atspi_latency.py [--turns 10] [build/app/simulateur]

Run the release build (the `build` tree of `make build`). Needs an X display, the AT-SPI bus
(atspi-session starts one) and pyatspi (Debian package python3-pyatspi). Each turn is started as
a screen reader's user starts it (the other mock-up's radio button pressed through its AT-SPI
action); for the 3.5 s that follow, a question that is never cached on the client side (the
extents of the identifier read-out) is asked back to back. Prints, at rest and during the turns,
the count of questions, the median, the 99th percentile and the largest answer time in ms.
Judges nothing: exits 1 only if the program cannot be driven.
"""

import argparse
import statistics
import sys
import time

import pyatspi
from atspiprogram import find_app, start_program

TURN_SECONDS = 3.5


def find(app, role, name):
    found = pyatspi.findAllDescendants(app, lambda o: o is not None and o.getRoleName() == role and o.name == name)
    return found[0] if found else None


def ask_for(seconds, target):
    """Asks `target` for its extents back to back for `seconds`; the answer times in ms."""
    times = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        t = time.monotonic()
        target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        times.append((time.monotonic() - t) * 1000)
    return times


def report(what, times):
    times = sorted(times)
    p99 = times[min(len(times) - 1, int(0.99 * len(times)))]
    print("%-22s %6d questions  median %6.1f ms  p99 %6.1f ms  largest %6.1f ms"
          % (what, len(times), statistics.median(times), p99, times[-1]), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?", default="build/app/simulateur")
    parser.add_argument("--turns", type=int, default=10)
    args = parser.parse_args()
    program = start_program(args.program, "atspi_latency")
    try:
        app = find_app(60)
        if app is None:
            sys.exit("atspi_latency: the program did not appear on the AT-SPI bus")
        radios = [find(app, "radio button", name) for name in ("Circuit signalisation", "Capteur angle volant")]
        target = find(app, "text", "Ident")
        if None in radios or target is None:
            sys.exit("atspi_latency: the mock-up radio buttons or the identifier read-out are not on the bus")
        time.sleep(2)
        report("at rest", ask_for(TURN_SECONDS, target))
        during = []
        worst_per_turn = []
        for i in range(args.turns):
            radios[i % 2].queryAction().doAction(0)
            times = ask_for(TURN_SECONDS, target)
            during += times
            worst_per_turn.append(max(times))
            time.sleep(0.5)
            ident = target.queryText().getText(0, -1)
            if ident != ("094" if i % 2 == 0 else "305"):
                sys.exit("atspi_latency: the mock-up did not change (identifier %s after turn %d)" % (ident, i + 1))
        report("during %d turns" % args.turns, during)
        print("largest answer of each turn (ms): " + " ".join("%.0f" % w for w in worst_per_turn))
        return 0
    finally:
        program.terminate()
        program.wait(10)


if __name__ == "__main__":
    sys.exit(main())
