#!/usr/bin/python3
"""The simulator as a blind student meets it: the Orca screen reader itself, driven with keys.

Runs on a private session (this script runs inside atspi-session, on an X display): the
openbox window manager, Orca with its debug log, and speech-dispatcher with the espeak-ng
module speaking into ALSA's "null" device (without an audio sink speech-dispatcher never
finishes an utterance and Orca stalls). Starts the program once Orca runs, so that the program
finds a screen reader as a student's session would, presses keys as a student would, and
checks what Orca says ("SPEECH OUTPUT: ..." lines of its log) at each step. Prints what was
said, and how long after each key Orca began to speak.

Usage: orca_check.py PROGRAM. Exits 77 (skipped) when the AT-SPI bus, a display, Orca,
openbox, speech-dispatcher's espeak-ng module or xdotool is missing, or Orca does not start.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from atspitest import check, finish, import_atspi, require_session, skip

STARTUP_SECONDS = 40
STEP_SECONDS = 12

require_session()
for tool, package in (("orca", "orca"), ("openbox", "openbox"), ("speech-dispatcher", "speech-dispatcher"),
                      ("xdotool", "xdotool"), ("xmessage", "x11-utils")):
    if not shutil.which(tool):
        skip("%s is missing (Debian package %s)" % (tool, package))
if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
    skip("speech-dispatcher's espeak-ng module is missing (Debian package speech-dispatcher-espeak-ng)")
pyatspi = import_atspi()[0]


class Session:
    """The private desktop: its folders, its processes and Orca's log."""

    def __init__(self, program):
        self.program = program
        self.dir = tempfile.mkdtemp(prefix="orca-check-")
        self.log = os.path.join(self.dir, "orca.log")
        self.processes = []
        self.read = 0  # how much of the log the steps have seen
        config = os.path.join(self.dir, "config")
        modules = os.path.join(config, "speech-dispatcher", "modules")
        os.makedirs(modules)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", modules)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\nDefaultModule espeak-ng\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultLanguage "fr"\n'
                    'LogDir "%s"\n' % os.path.join(self.dir, "speechd-log"))
        runtime = os.path.join(self.dir, "run")
        os.makedirs(runtime, mode=0o700)
        for d in ("home", "data"):
            os.makedirs(os.path.join(self.dir, d))
        self.env = dict(os.environ, HOME=os.path.join(self.dir, "home"), XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_RUNTIME_DIR=runtime,
                        LANGUAGE="fr", LANG="C.UTF-8", QT_QPA_PLATFORM="xcb")
        # The program must find the screen reader by itself, as on a student's desktop.
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)

    def start(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.processes.append(p)
        return p

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in reversed(self.processes):
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        # speech-dispatcher and its voice were started by Orca and outlive it: they are the
        # processes that name this session's folder.
        for pid in os.listdir("/proc"):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if self.dir.encode() in f.read():
                        os.kill(int(pid), signal.SIGTERM)
            except (OSError, ValueError):
                pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def said(self):
        """Orca's new utterances since the last call: (time, text) pairs."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                f.seek(self.read)
                text = f.read()
        except FileNotFoundError:
            return []
        # Only whole lines; the rest is read next time.
        end = text.rfind("\n") + 1
        self.read += len(text[:end].encode("utf-8"))
        out = []
        for line in text[:end].splitlines():
            m = re.match(r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$", line)
            if m:
                h, mi, sec, words, _ = m.groups()
                out.append((int(h) * 3600 + int(mi) * 60 + float(sec), words.strip()))
        return out

    def wait_for(self, seconds, until):
        """Collects what Orca says until `until(texts)` holds or `seconds` pass."""
        texts = []
        end = time.monotonic() + seconds
        while True:
            texts += self.said()
            if until([t for _, t in texts]) or time.monotonic() > end:
                return texts
            time.sleep(0.1)


def now_of_day():
    t = time.localtime()
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + (time.time() % 1)


def find(session, role, name):
    """The shown object of the program with that role and name, through the AT-SPI bus."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or not app.name.startswith("Simulateur"):
            continue
        for o in pyatspi.findAllDescendants(app, lambda o: o is not None and o.getRoleName() == role
                                           and o.name == name
                                           and o.getState().contains(pyatspi.STATE_SHOWING)):
            return o
    return None


def contains_all(expected):
    """Every entry of `expected` is said: a text, or a tuple of texts any of which will do."""
    def said(e, texts):
        return any(any(a in t for t in texts) for a in (e if isinstance(e, tuple) else (e,)))
    return lambda texts: all(said(e, texts) for e in expected)


# Orca writes its debug log in blocks of 8 KB; written line by line, each utterance can be read
# as soon as it is said.
ORCA_LINE_BY_LINE = """
import builtins, runpy, sys
_open = builtins.open
def _open_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if "w" in mode and "b" not in mode and buffering == -1:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _open_line_by_line
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: orca_check.py PROGRAM")
    s = Session(sys.argv[1])
    heard = []
    try:
        s.start(["openbox", "--sm-disable"])
        time.sleep(1)
        s.start(["/usr/bin/python3", "-c", ORCA_LINE_BY_LINE, "--debug-file=" + s.log])
        if not s.wait_for(STARTUP_SECONDS, lambda texts: len(texts) > 0):
            skip("Orca did not start (nothing spoken within %d s)" % STARTUP_SECONDS)
        s.start([s.program])
        window = s.wait_for(STARTUP_SECONDS, lambda texts: any("cadre" in t or "frame" in t for t in texts))
        heard += window
        if not window:
            check(False, "Orca presents the program's window")
            return

        def step(what, keys, expected, absent=(), seconds=STEP_SECONDS):
            """Presses `keys` (xdotool names) and waits for every text of `expected`."""
            s.said()
            sent = now_of_day()
            for k in keys:
                subprocess.run(["xdotool", "key", "--delay", "80", k], env=s.env, check=False)
            texts = s.wait_for(seconds, contains_all(expected))
            heard.extend(texts)
            said = [t for _, t in texts]
            first = "%.2f s" % (texts[0][0] - sent) if texts else "nothing"
            print("--- %s (%s): first words after %s" % (what, " ".join(keys), first))
            for t in said:
                print("      " + t)
            check(contains_all(expected)(said), "%s: Orca says %r" % (what, expected))
            for a in absent:
                check(not any(a in t for t in said), "%s: Orca does not say %r" % (what, a))
            return said

        # The sensor mock-up, every control in Tab order.
        step("Tab to the sensor choice", ["Tab"], ["Capteur angle volant"])
        step("Tab to the lighting choice", ["Tab"], ["Circuit signalisation"])
        step("Tab to the bus window's button", ["Tab"], ["Trame sur le bus"])
        step("Tab to the exercise mode's button", ["Tab"], ["Mode exercice"])
        step("Tab to the data read-out", ["Tab"], ["données", "00000007DB00"])
        step("Tab to the identifier", ["Tab"], ["Ident", "305"])
        step("Tab to the angle", ["Tab"], ["Angle volant", "0°"])
        step("Tab to the reset button", ["Tab"], ["Remise à zéro angle volant"])
        step("Tab to the steering dial", ["Tab"], ["Rotation volant"])
        step("Page Down six times on the steering dial", ["Next"] * 6,
             ["notification -90°. données FC7C0007DB00"])
        step("Shift+Tab back to the reset button", ["shift+Tab"], ["Remise à zéro angle volant"])
        step("Shift+Tab back to the angle", ["shift+Tab"], ["Angle volant", "-90°"])
        step("Tab to the reset button and press Space", ["Tab", "space"],
             ["notification données 00000007DB00. Angle volant 0°"])
        step("Tab to the dashboard dial", ["Tab", "Tab"], ["Rotation tableau de bord"])

        # Away and back: the focused control again, and Tab goes on from it.
        xmessage = s.start(["xmessage", "-geometry", "+40+40", "une autre fenêtre"])
        time.sleep(3)
        step("back to the window", ["alt+Tab"], ["Rotation tableau de bord"])
        xmessage.terminate()
        step("Tab goes on round to the sensor choice", ["Tab"], ["Capteur angle volant"])

        # A drag on the steering dial, the focus on a radio button: spoken once the drag pauses.
        dial = find(s, "dial", "Rotation volant")
        check(dial is not None, "the steering dial is on the AT-SPI bus")
        if dial is not None:
            e = dial.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x, y = e.x + e.width // 2, e.y + e.height // 2
            s.said()
            for args in (["mousemove", str(x), str(y - 30)], ["mousedown", "1"], ["mousemove", str(x - 30), str(y)],
                         ["mousemove", str(x), str(y + 30)]):
                subprocess.run(["xdotool"] + args, env=s.env, check=False)
                time.sleep(0.2)
            texts = s.wait_for(STEP_SECONDS, contains_all(["notification 180°. données 07080007DB00"]))
            subprocess.run(["xdotool", "mouseup", "1"], env=s.env, check=False)
            heard.extend(texts)
            said = [t for _, t in texts]
            print("--- a drag on the steering dial to 180°")
            for t in said:
                print("      " + t)
            check(sum("notification 180°. données 07080007DB00" in t for t in said) == 1,
                  "the drag is spoken once, when it pauses")

        # The lighting mock-up.
        step("Right to the lighting mock-up", ["Right"], ["Circuit signalisation"])
        time.sleep(3.5)  # the bands' turn
        step("Tab to the bus window's button", ["Tab"], ["Trame sur le bus"])
        step("Tab to the exercise mode's button", ["Tab"], ["Mode exercice"])
        step("Tab to the switch", ["Tab"], ["Commodo éclairage"])
        step("Right on the switch", ["Right"], ["notification feux de position. données 4000080000"])
        step("Right on the switch", ["Right"], ["notification feux de croisement. données 8000100000"])
        step("Right on the switch", ["Right"], ["notification feux de route. données 0800300000"])
        step("Home on the switch", ["Home"], ["notification Feux éteints. données 0000000000"])
        # Orca says a text of one repeated character by its count.
        step("Tab to the data read-out", ["Tab"], ["données", ("0000000000", "10 0 caractères")])
        step("Tab to the identifier", ["Tab"], ["Ident", "094"])
        step("Tab to the state name", ["Tab"], ["État des feux", "Feux éteints"])
        step("Tab to the frame display", ["Tab"], ["Trame complète (hexa)"])
        step("Right to the simplified frame", ["Right"], ["Trame simplifiée (binaire)"])
        step("Shift+Tab to the bits", ["shift+Tab"] * 3, ["Trame simplifiée texte", "1111110000000"])
        # Out of a read-out's menu: the read-out again, and Tab goes on from it.
        step("the menu key on the bits, then Down", ["Menu", "Down"], ["Tout sélectionner"])
        step("Escape out of the menu", ["Escape"], ["Trame simplifiée", "1111110000000"])
        step("Tab goes on from the bits", ["Tab"], ["État des feux"])

        # The bus window: a wiring fault chosen from the keyboard, then what it does and what the
        # multimeter reads, at the sender's connector.
        step("F2 opens the bus window", ["F2"], ["Trame sur le bus"])
        step("Alt+P to the fault list", ["alt+p"], ["Panne", "Aucune panne"])
        step("End chooses the last fault", ["End"],
             ["notification CAN_L coupé entre les deux nœuds. Réception : Aucune trame reçue : pas d'acquittement",
              "Mesures côté émetteur : Résistance CAN_H – CAN_L, batterie débranchée : 119,5 ohms"])
        step("Tab to the measuring side", ["Tab"], ["Mesure côté émetteur"])
        step("Tab to the ohmmeter", ["Tab"], ["Résistance CAN_H – CAN_L, batterie débranchée : 119,5 ohms"])
        step("Tab to the voltmeter", ["Tab"] * 3, ["Tension CAN_H – masse, contact mis", "volts"])
        step("Tab to the outcome", ["Tab"] * 2, ["Réception : Aucune trame reçue"])
        # A fault to find: put on the bus without its name, an answer chosen and checked.
        step("Alt+O puts a fault to find on the bus", ["alt+o"],
             ["notification Une panne inconnue est sur le bus", "Votre réponse"])
        step("Down chooses an answer", ["Down"], ["notification Une résistance de terminaison absente"])
        verdict = step("Alt+V checks it", ["alt+v"],
                       [("notification Bonne réponse : Une résistance de terminaison absente",
                         "notification Ce n'est pas la bonne panne, essayez encore")])
        if not any("Bonne réponse" in t for t in verdict):
            step("Alt+L gives up and names the fault", ["alt+l"], ["notification La panne était : "])
        step("Escape closes the bus window", ["Escape"], ["Simulateur de multiplexage automobile"])

        # Exercise mode: the teacher's panel, a target reached at once, then the hidden read-out.
        step("F3 opens exercise mode's panel", ["F3"], ["Mode exercice"])
        step("the target's kind: a switch position", ["alt+p"], ["Position du commodo"])
        step("the target: the switch off, reached at once", ["alt+v", "0", "Return"], ["Atteint"])
        step("Escape closes the panel", ["Escape"], ["État des feux"])
        step("Shift+Tab to the bits, hidden", ["shift+Tab"], ["Trame simplifiée", "lecture seule", "masqué"],
             absent=["1111110000000"])

        said = [t for _, t in heard]
        check(not any("désélectionné" in t or "unselected" in t or "selection removed" in t for t in said),
              "leaving the read-outs never says that a selection went")
        check(not any(re.search(r"tableau de bord\.$", t) for t in said),
              "no band or panel is called a dashboard panel (\"tableau de bord\")")
    finally:
        s.stop()


main()
finish()
