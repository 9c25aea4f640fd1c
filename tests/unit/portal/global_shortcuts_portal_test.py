#!/usr/bin/python3
"""Wayland's shortcut grabber against the real desktop portal front end (xdg-desktop-portal) with a
stand-in global-shortcut backend (tests/fixtures/global_shortcuts_portal.py), on the private session
bus this runs in:

    dbus-run-session -- global_shortcuts_portal_test.py PROBE

PROBE: the shortcut probe (tests/unit/portal/shortcut_probe.cpp), started for each case.
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from gi.repository import Gio, GLib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
PROBE = sys.argv.pop(1) if len(sys.argv) > 1 else None
FRONT_END = "/usr/libexec/xdg-desktop-portal"
PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
BACKEND = "org.freedesktop.impl.portal.desktop.parlexshortcuts"
TIMEOUT = 10


def wait_until(check, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Probe:
    """The shortcut probe, with its output lines as they come."""

    def __init__(self, env):
        self.process = subprocess.Popen([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def next(self, timeout=TIMEOUT):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("the probe said nothing more") from None

    def quiet(self, seconds):
        """Asserts the probe says nothing for `seconds`."""
        try:
            line = self.lines.get(timeout=seconds)
        except queue.Empty:
            return
        raise AssertionError(f"the probe said {line!r}")

    def stop(self):
        self.process.stdin.close()
        status = self.process.wait(timeout=TIMEOUT)
        self.process.stdout.close()
        if status != 0:
            raise AssertionError(f"the probe ended with status {status}")


class GlobalShortcutsPortal(unittest.TestCase):
    def setUp(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.folder = tempfile.mkdtemp(prefix="parlex-portal-")
        self.events = os.path.join(self.folder, "events.jsonl")
        self.processes = []
        self.env = dict(os.environ, QT_QPA_PLATFORM="minimal", XDG_CURRENT_DESKTOP="GNOME")

    def tearDown(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait(timeout=TIMEOUT)
        wait_until(lambda: not self.has_owner(PORTAL) and not self.has_owner(BACKEND), "the portal to leave the bus")
        shutil.rmtree(self.folder)

    def has_owner(self, name):
        return self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE,
                                  TIMEOUT * 1000, None).unpack()[0]

    def start(self, args, env=None):
        with open(os.path.join(self.folder, os.path.basename(args[-1]) + ".log"), "w") as log:
            self.processes.append(subprocess.Popen(args, env=env or self.env, stdout=subprocess.DEVNULL, stderr=log))

    def start_portal(self, portals):
        """The front end with the backends described in the `portals` folder."""
        env = dict(self.env, XDG_DESKTOP_PORTAL_DIR=portals)
        self.start([FRONT_END], env=env)
        wait_until(lambda: self.has_owner(PORTAL), "the portal front end")

    def start_backend(self):
        self.start(["/usr/bin/python3", os.path.join(FIXTURES, "global_shortcuts_portal.py"), self.events])
        wait_until(lambda: self.has_owner(BACKEND), "the stand-in backend")

    def backend_events(self, kind):
        if not os.path.exists(self.events):
            return []
        with open(self.events) as lines:
            return [event for event in map(json.loads, lines) if event["kind"] == kind]

    def probe(self):
        probe = Probe(self.env)
        self.addCleanup(probe.stop)
        return probe

    def answer(self, response, refused, chosen):
        """The desktop answers the next bindings with `response`, leaving out `refused` and binding
        `chosen` (id -> trigger) on other keys."""
        self.bus.call_sync(BACKEND, "/org/parlex/test/Shortcuts", "org.parlex.test.Shortcuts", "SetAnswer",
                           GLib.Variant("(uasa{ss})", (response, refused, chosen)), None, Gio.DBusCallFlags.NONE,
                           TIMEOUT * 1000, None)

    def key(self, method, shortcut_id):
        self.bus.call_sync(BACKEND, "/org/parlex/test/Shortcuts", "org.parlex.test.Shortcuts", method,
                           GLib.Variant("(s)", (shortcut_id,)), None, Gio.DBusCallFlags.NONE, TIMEOUT * 1000, None)

    def spoof(self, destination, session, shortcut_id):
        """Another program on the bus sends the portal's Activated signal, to all and to the probe."""
        for target in (None, destination):
            self.bus.emit_signal(target, PORTAL_PATH, "org.freedesktop.portal.GlobalShortcuts", "Activated",
                                 GLib.Variant("(osta{sv})", (session, shortcut_id, 0, {})))
        self.bus.flush_sync(None)

    def test_bound_shortcuts_report_press_then_release(self):
        self.start_backend()
        self.start_portal(os.path.join(FIXTURES, "shortcut-portals"))
        probe = self.probe()
        bus_name = probe.next().removeprefix("bus ")
        self.assertEqual(probe.next(), "available")

        # The pages take their shortcuts one call after another: the portal binds them together.
        for accelerator, name in (("CmdOrCtrl+Shift+Space", "Dictée"), ("Alt+F5", "Palette"), ("Super+É", "Polish")):
            probe.send(f"grab {accelerator} {name}")
            self.assertEqual(probe.next(), f"grabbed {accelerator}")
        # A key taken for a moment, without a name, is no shortcut of the user's: it is not bound.
        probe.send("grab Escape")
        self.assertEqual(probe.next(), "refused Escape 0")
        bound = wait_until(lambda: self.backend_events("shortcuts-bound"), "the shortcuts to be bound")
        self.assertEqual([(s["id"], s["preferred_trigger"], s["description"]) for s in bound[0]["shortcuts"]],
                         [("CTRL+SHIFT+space", "CTRL+SHIFT+space", "Dictée"),
                          ("ALT+F5", "ALT+F5", "Palette"),
                          ("LOGO+eacute", "LOGO+eacute", "Polish")])
        # The desktop's answer names the keys it bound, in its own words.
        self.assertEqual([probe.next() for _ in range(3)],
                         ["bound CmdOrCtrl+Shift+Space Ctrl+Shift+Space", "bound Alt+F5 Alt+F5",
                          "bound Super+É Super+Eacute"])
        probe.quiet(0.5)
        self.assertEqual(len(self.backend_events("shortcuts-bound")), 1)
        session = bound[0]["session"]
        # xdg-desktop-portal 1.16 passes a host application to the backend with an empty app id.
        self.assertEqual(self.backend_events("shortcuts-session")[0]["appId"], "")

        self.spoof(bus_name, session, "CTRL+SHIFT+space")
        probe.quiet(0.5)
        self.key("Press", "CTRL+SHIFT+space")
        self.assertEqual(probe.next(), "pressed CmdOrCtrl+Shift+Space")
        self.key("Release", "CTRL+SHIFT+space")
        self.assertEqual(probe.next(), "released CmdOrCtrl+Shift+Space")
        self.key("Press", "ALT+F5")
        self.key("Release", "ALT+F5")
        self.assertEqual([probe.next(), probe.next()], ["pressed Alt+F5", "released Alt+F5"])

        # A shortcut let go of leaves the others bound, in a session of their own.
        probe.send("release Alt+F5")
        rebound = wait_until(lambda: self.backend_events("shortcuts-bound")[1:], "the shortcuts to be bound again")
        self.assertEqual([s["id"] for s in rebound[0]["shortcuts"]], ["CTRL+SHIFT+space", "LOGO+eacute"])
        self.assertNotEqual(rebound[0]["session"], session)
        wait_until(lambda: self.backend_events("shortcuts-session-closed"), "the first session to close")
        self.assertEqual([probe.next(), probe.next()],
                         ["bound CmdOrCtrl+Shift+Space Ctrl+Shift+Space", "bound Super+É Super+Eacute"])
        self.key("Press", "LOGO+eacute")
        self.assertEqual(probe.next(), "pressed Super+É")

    def test_the_desktops_answer_tells_which_bindings_it_refused_and_which_keys_it_chose(self):
        self.start_backend()
        self.start_portal(os.path.join(FIXTURES, "shortcut-portals"))
        probe = self.probe()
        probe.next()
        self.assertEqual(probe.next(), "available")
        refused = 3  # GrabFailure::Refused

        # The user binds the dictation on other keys and leaves the palette out.
        self.answer(0, ["ALT+F5"], {"CTRL+SHIFT+space": "ALT+d"})
        for accelerator, name in (("CmdOrCtrl+Shift+Space", "Dictation"), ("Alt+F5", "Palette")):
            probe.send(f"grab {accelerator} {name}")
            self.assertEqual(probe.next(), f"grabbed {accelerator}")
        self.assertEqual([probe.next(), probe.next()],
                         ["bound CmdOrCtrl+Shift+Space Alt+D", f"not bound Alt+F5 {refused}"])
        # Whatever keys the desktop chose are the chord's.
        self.key("Press", "CTRL+SHIFT+space")
        self.assertEqual(probe.next(), "pressed CmdOrCtrl+Shift+Space")
        self.key("Release", "CTRL+SHIFT+space")
        self.assertEqual(probe.next(), "released CmdOrCtrl+Shift+Space")

        # The user cancels the desktop's dialog when the shortcuts change: none is bound.
        self.answer(1, [], {})
        probe.send("grab Super+É Polish")
        self.assertEqual(probe.next(), "grabbed Super+É")
        self.assertEqual([probe.next() for _ in range(3)],
                         [f"not bound {accelerator} {refused}" for accelerator in ("CmdOrCtrl+Shift+Space", "Alt+F5", "Super+É")])
        self.assertEqual(len(self.backend_events("shortcuts-bind-refused")), 1)

    def test_a_portal_without_global_shortcuts_leaves_the_keys_to_the_desktop(self):
        # No backend: the front end offers its own portals only, without global shortcuts.
        self.start_portal(self.folder)
        probe = self.probe()
        probe.next()
        self.assertEqual(probe.next(), "unavailable")
        probe.send("grab CmdOrCtrl+Shift+Space Dictation")
        self.assertEqual(probe.next(), "refused CmdOrCtrl+Shift+Space 0")


if __name__ == "__main__":
    unittest.main()
