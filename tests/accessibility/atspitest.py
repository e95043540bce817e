"""What the AT-SPI checks share: skipping where the bus, the display or pyatspi is missing,
recording each check, and the exit status CTest reads (0 passed, 1 failed, 77 skipped).

The checks run as scripts from this folder, which Python puts first on the module path.
"""

import os
import sys

SKIP = 77

failures = []


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def require_session():
    """Skips unless the script runs inside atspi-session, on an X display."""
    if os.environ.get("ATSPI_SESSION_ERROR"):
        skip(os.environ["ATSPI_SESSION_ERROR"])
    if not os.environ.get("DISPLAY"):
        skip("no X display")


def import_atspi():
    """pyatspi and GObject's Atspi and GLib, or a skip that names the missing package."""
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        import pyatspi
    except (ImportError, ValueError) as e:
        skip("no pyatspi for this Python (Debian package python3-pyatspi): %s" % e)
    return pyatspi, Atspi, GLib


def finish():
    """Exits with the checks' outcome."""
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")
