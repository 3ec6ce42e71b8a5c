#!/usr/bin/python3
"""Wayvista as a screen reader meets it over AT-SPI: the show filter is a set
of radio buttons with the chosen one checked, and a toast is announced once,
as an alert named by its text.

Run inside its own session bus and virtual display:

    tests/accessibility/run-screen-reader-check test_roles_and_announcements.py path/to/Wayvista
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi
from gi.repository import GLib

PROGRAM = None
PLACE = "venue:fenway-park"


def pump(seconds=0.0):
    """Runs the event loop that carries AT-SPI events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, timeout=30.0):
    """Waits until condition() gives something true, and returns it."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    return condition()


def descendants(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def find(root, role, name=None):
    for node in descendants(root):
        try:
            if node.getRole() == role and (name is None or node.name == name):
                return node
        except Exception:
            continue
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


class RolesAndAnnouncements(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        environment = dict(os.environ)
        for name in ("DATA", "CONFIG", "CACHE", "STATE"):
            folder = os.path.join(cls.home.name, name.lower())
            os.makedirs(folder)
            environment["XDG_%s_HOME" % name] = folder
        environment.pop("QT_QPA_PLATFORM", None)
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        environment["QT_ACCESSIBILITY"] = "1"
        cls.alerts = []
        cls.listener = lambda event: cls.heard(event)
        pyatspi.Registry.registerEventListener(cls.listener, "object:state-changed:showing")
        cls.program = subprocess.Popen([PROGRAM, "--select", PLACE], env=environment)
        cls.app = wait_for(lambda: application("Wayvista"), 60)

    @classmethod
    def tearDownClass(cls):
        pyatspi.Registry.deregisterEventListener(cls.listener, "object:state-changed:showing")
        cls.program.terminate()
        try:
            cls.program.wait(20)
        except subprocess.TimeoutExpired:
            cls.program.kill()
            cls.program.wait()
        cls.home.cleanup()

    @classmethod
    def heard(cls, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_ALERT:
                cls.alerts.append(event.source.name)
        except Exception:
            pass

    def setUp(self):
        self.assertIsNotNone(self.app, "Wayvista never showed up on the accessibility bus")

    def test_the_show_filter_is_radio_buttons_with_the_chosen_one_checked(self):
        names = ["All", "Been", "Not yet", "Want to go"]
        buttons = wait_for(lambda: [find(self.app, pyatspi.ROLE_RADIO_BUTTON, name) for name in names]
                           if all(find(self.app, pyatspi.ROLE_RADIO_BUTTON, name) for name in names) else None)
        self.assertTrue(buttons, "no radio buttons named %s" % names)
        checked = [button.name for button in buttons if button.getState().contains(pyatspi.STATE_CHECKED)]
        self.assertEqual(checked, ["All"])
        for button in buttons:
            self.assertFalse(find(self.app, pyatspi.ROLE_CHECK_BOX, button.name),
                             "%s is still a check box too" % button.name)

    def test_a_toast_is_announced_once_as_an_alert_named_by_its_text(self):
        been = wait_for(lambda: find(self.app, pyatspi.ROLE_PUSH_BUTTON, "Been here"))
        self.assertIsNotNone(been, "no Been here button for the selected place")
        del self.alerts[:]
        action = been.queryAction()
        press = [index for index in range(action.nActions) if action.getName(index) in ("Press", "press")]
        self.assertTrue(press, "Been here cannot be pressed")
        action.doAction(press[0])
        wait_for(lambda: self.alerts, 20)
        # Whatever follows within a few seconds more is counted too.
        pump(2.0)
        self.assertTrue(self.alerts, "no alert was announced")
        toast = self.alerts[0]
        self.assertTrue(toast)
        self.assertEqual(self.alerts.count(toast), 1, "announced %r" % self.alerts)
        # The alert says what the toast shows.
        label = find(self.app, pyatspi.ROLE_LABEL, toast)
        self.assertIsNotNone(label, "no label shows %r" % toast)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_roles_and_announcements.py path/to/Wayvista")
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"])
