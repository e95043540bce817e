"""The program as the benchmarks' screen-reader clients meet it on the AT-SPI bus."""

import os
import subprocess
import sys
import time

import pyatspi

APP_NAME = "Simulateur de multiplexage automobile"


def find_app(timeout):
    """The program's application object on the bus, once it is there (None after `timeout` s)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.2)
    return None


def start_program(program, who):
    """Starts `program` with Qt's accessibility on, once the session has what a screen reader
    needs (exits with a message naming `who` otherwise)."""
    if os.environ.get("ATSPI_SESSION_ERROR"):
        sys.exit(who + ": " + os.environ["ATSPI_SESSION_ERROR"])
    if not os.environ.get("DISPLAY"):
        sys.exit(who + ": no X display (run it under xvfb-run)")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], env=env)
