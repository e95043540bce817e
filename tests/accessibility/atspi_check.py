#!/usr/bin/python3
"""The simulator as a screen reader meets it, through the real AT-SPI bus.

Starts the program with Qt's accessibility bridge on, finds it on the bus, and checks what a
screen reader would say of both mock-ups: every control's role, name and value, one window
holding both bands; every boundary question of every read-out's text answered. Then turns the
steering dial with the pointer and checks that the new frame is announced, and changes mock-up
with the pointer. Prints the tree it read.

Usage: atspi_check.py PROGRAM. Run it inside atspi-session, on an X display. Exits 77 (skipped)
when the AT-SPI bus, pyatspi or the display is missing.
"""

import os
import subprocess
import sys
import time

from atspitest import check, finish, import_atspi, require_session

APP_NAME = "Simulateur de multiplexage automobile"

require_session()
pyatspi, Atspi, GLib = import_atspi()


def pump(seconds, until=lambda: False):
    """Runs the bus's events for up to `seconds`, returning early once `until()` holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.05)
    return until()


def find_app(timeout, program):
    """The program's application object on the bus; None after `timeout` s or once it has ended."""
    end = time.monotonic() + timeout
    while time.monotonic() < end and program.poll() is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.2)
    return None


def states(o):
    return o.getState()


def showing(o):
    return states(o).contains(pyatspi.STATE_SHOWING)


def value(o):
    try:
        return o.queryValue()
    except NotImplementedError:
        return None


def text(o):
    try:
        t = o.queryText()
        return t.getText(0, -1)
    except NotImplementedError:
        return None


def extents(o):
    return o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def walk(o, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, o))
    for c in o:
        if c is not None:
            walk(c, depth + 1, out)
    return out


def describe(o):
    parts = ["%s %r" % (o.getRoleName(), o.name)]
    v = value(o)
    if v is not None:
        parts.append("value %g (%g to %g)" % (v.currentValue, v.minimumValue, v.maximumValue))
    t = text(o)
    if t is not None:
        parts.append("text %r" % t)
    if o.description:
        parts.append("description %r" % o.description)
    s = states(o)
    for state, word in ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_FOCUSABLE, "focusable")):
        if s.contains(state):
            parts.append(word)
    if not showing(o):
        parts.append("(not shown)")
    return ", ".join(parts)


def dump(title, window):
    print("--- " + title)
    for depth, o in walk(window):
        if showing(o):
            print("  " * depth + describe(o))


def shown_by_name(window):
    found = {}
    for _, o in walk(window):
        if showing(o):
            found.setdefault((o.getRoleName(), o.name), o)
    return found


def expect(found, role, name, value_of=None, text_of=None, checked=None, description=None):
    o = found.get((role, name))
    check(o is not None, "%s %r is shown" % (role, name))
    if o is None:
        return None
    if value_of is not None:
        v = value(o)
        check(v is not None and v.currentValue == value_of, "%r has value %g" % (name, value_of))
    if text_of is not None:
        check(text(o) == text_of, "%r reads %r (got %r)" % (name, text_of, text(o)))
    if checked is not None:
        check(states(o).contains(pyatspi.STATE_CHECKED) == checked, "%r checked is %s" % (name, checked))
    if description is not None:
        check(o.description == description, "%r is described %r (got %r)" % (name, description, o.description))
    return o


BOUNDARIES = (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END)


def ask_every_text_question(window):
    for _, o in walk(window):
        if o.getRoleName() != "text" or not showing(o):
            continue
        t = o.queryText()
        whole = t.getText(0, -1)
        n = t.characterCount
        wrong = []
        try:
            for offset in range(0, n + 1):
                for b in BOUNDARIES:
                    for ask in (t.getTextBeforeOffset, t.getTextAtOffset, t.getTextAfterOffset):
                        got, start, end = ask(offset, b)
                        if not (0 <= start <= end <= n) or got != whole[start:end]:
                            wrong.append("%s(%d, %s) = %r [%d, %d)" % (ask.__name__, offset, b, got, start, end))
                _, start, end = t.getAttributeRun(offset, False)
                if (start, end) != (0, n):
                    wrong.append("attribute run at %d is [%d, %d)" % (offset, start, end))
        except Exception as e:  # a time-out: the program did not answer
            wrong.append("no answer: %s" % e)
        check(not wrong, "%r (%r): every boundary question at every offset answered %s" % (o.name, whole, wrong[:3]))


def centre(o):
    e = extents(o)
    return e.x + e.width // 2, e.y + e.height // 2


def mouse(x, y, what):
    pyatspi.Registry.generateMouseEvent(int(x), int(y), what)
    pump(0.2)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_check.py PROGRAM")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        app = find_app(30, program)
        check(app is not None, "the program is on the AT-SPI bus as %r%s" % (
            APP_NAME, "" if program.poll() is None else " (it ended with status %d)" % program.returncode))
        if app is None:
            return
        windows = [c for c in app if c is not None]
        check(len(windows) == 1, "one window, the bands inside it (top-level objects: %d)" % len(windows))
        window = windows[0]
        check(window.getRoleName() == "frame", "the window is a frame")
        bands = [c.name for c in window]
        check(bands == ["Choix de la maquette", "Simulateur capteur numérique angle volant"],
              "the window holds the top band, then the bottom band: %r" % bands)

        dump("sensor mock-up", window)
        found = shown_by_name(window)
        expect(found, "radio button", "Capteur angle volant", checked=True)
        expect(found, "radio button", "Circuit signalisation", checked=False)
        steering = expect(found, "dial", "Rotation volant", value_of=0)
        expect(found, "dial", "Rotation tableau de bord", value_of=0)
        expect(found, "push button", "Remise à zéro angle volant")
        expect(found, "text", "Angle volant", text_of="0°")
        expect(found, "text", "Ident", text_of="305")
        data = expect(found, "text", "données", text_of="00000007DB00")
        expect(found, "label", "Sélectionner la maquette")
        if steering is not None:
            v = value(steering)
            check(v.minimumValue == -180 and v.maximumValue == 180, "the dial runs from -180 to 180")

        # Every boundary question at every offset of every shown read-out returns, with the
        # whole text and one run of attributes over it; asked at -90°, whose text starts with a
        # sign and ends with "°". A question that never returns fails on the bus's time-out.
        if steering is not None:
            steering.queryValue().currentValue = -90.0
            pump(1, lambda: text(found.get(("text", "Angle volant"))) == "-90°")
            expect(found, "text", "Angle volant", text_of="-90°")
        ask_every_text_question(window)

        # Turning the dial with the pointer: the new frame is announced on the data field.
        announced = []

        def on_event(event):
            announced.append((event.type, event.source.name if event.source else None, event.any_data))

        listener = Atspi.EventListener.new(on_event)
        listener.register("object:text-changed:insert")
        listener.register("object:property-change:accessible-value")
        if steering is not None and data is not None:
            x, y = centre(steering)
            mouse(x, y - 30, "b1p")
            mouse(x - 30, y, "abs")
            mouse(x - 30, y, "b1r")
            got = pump(10, lambda: ("object:text-changed:insert", "données", "03840007DB00") in announced)
            check(got, "turning the dial to the left announces the frame 03840007DB00 (events: %r)" % announced[-6:])
            check(any(t == "object:property-change:accessible-value" and n == "Rotation volant"
                      for t, n, _ in announced), "the dial announces its new value")
            check(value(steering).currentValue == 90, "the dial reads 90")
            check(text(data) == "03840007DB00", "the data field reads the new frame")

        # The other mock-up, chosen with the pointer; the bottom band turns for 3 s.
        lighting = found.get(("radio button", "Circuit signalisation"))
        if lighting is not None:
            x, y = centre(lighting)
            mouse(x, y, "b1c")
            pump(5, lambda: states(lighting).contains(pyatspi.STATE_CHECKED))
            pump(3.5)
            bands = [c.name for c in window]
            check(bands == ["Choix de la maquette", "Simulateur circuit éclairage"],
                  "the bottom band is named by its new title: %r" % bands)
            dump("lighting mock-up", window)
            found = shown_by_name(window)
            expect(found, "radio button", "Circuit signalisation", checked=True)
            expect(found, "radio button", "Capteur angle volant", checked=False)
            slider = expect(found, "slider", "Commodo éclairage (actionner le curseur pour allumer)", value_of=0,
                            description="Feux éteints")
            if slider is not None:
                v = value(slider)
                check(v.minimumValue == 0 and v.maximumValue == 3, "the switch runs from 0 to 3")
            expect(found, "dial", "Rotation support éclairage", value_of=180)
            expect(found, "text", "État des feux", text_of="Feux éteints")
            expect(found, "text", "Ident", text_of="094")
            expect(found, "text", "données", text_of="0000000000")
            expect(found, "radio button", "Trame complète (hexa)", checked=True)
            expect(found, "radio button", "Trame simplifiée (binaire)", checked=False)
            check(("dial", "Rotation volant") not in found, "the steering dial is no longer shown")
        listener.deregister("object:text-changed:insert")
        listener.deregister("object:property-change:accessible-value")
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


main()
finish()
