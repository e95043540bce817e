"""The program as the benchmarks' screen-reader clients meet it on the AT-SPI bus."""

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
