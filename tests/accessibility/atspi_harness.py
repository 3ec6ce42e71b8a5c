"""Wayvista as a person with a screen reader meets it, for the checks beside this file.

    with Session(program, sample=sampler) as wayvista:
        wayvista.press("f", "ctrl")                       # keys go in as from the keyboard
        wayvista.wait_for_focus(lambda e: e.name == "Search")
        globe = wayvista.find(role="image", name="Globe")  # and the tree is read over AT-SPI
        said = wayvista.listen("object:announcement")     # other events, recorded from now on
        print(dump(wayvista.app))

Each check runs under run-screen-reader-check, which gives it a virtual
display and a session bus of its own; the AT-SPI bus and registry start on
that bus when first asked for. The program runs in a throw-away home, with
Qt's AT-SPI bridge on. Keys are synthesised by the AT-SPI registry (through
XTest), so they reach the program as a person's keys do. Focus changes are
heard as a screen reader hears them: as events, recorded in order.

Nothing here sleeps for a fixed time: every wait polls for a condition with
a deadline and fails with what it was waiting for.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi
from gi.repository import GLib

DEFAULT_TIMEOUT = 30.0

# X keysyms of the keys the checks press; a single character stands for itself.
KEYSYMS = {
    "Tab": 0xFF09,
    "Return": 0xFF0D,
    "Escape": 0xFF1B,
    "space": 0x0020,
    "Left": 0xFF51,
    "Up": 0xFF52,
    "Right": 0xFF53,
    "Down": 0xFF54,
    "Page_Up": 0xFF55,
    "Page_Down": 0xFF56,
}
# X modifier masks, locked around a key as a person holds them down.
MODIFIERS = {"shift": 1 << 0, "ctrl": 1 << 2, "alt": 1 << 3}


class FocusEvent:
    """One object gaining the focus, as a screen reader heard of it."""

    def __init__(self, source):
        self.source = source
        self.role = _safe(source.getRoleName, "")
        self.name = _safe(lambda: source.name, "")
        self.description = _safe(lambda: source.description, "")
        self.showing = _safe(lambda: source.getState().contains(pyatspi.STATE_SHOWING), False)

    def __repr__(self):
        shown = "" if self.showing else " (not showing)"
        return f"{self.role} '{self.name}'{shown}"


def _safe(call, fallback):
    try:
        return call()
    except Exception:  # the object may be gone by the time it is read
        return fallback


def pump(seconds=0.0):
    """Delivers the AT-SPI events that have arrived, for at least `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(condition, what, timeout=DEFAULT_TIMEOUT):
    """Polls `condition` until it gives something true, and returns that."""
    end = time.monotonic() + timeout
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            raise AssertionError(f"waited {timeout:.0f} s for {what}")
        time.sleep(0.02)


def describe(accessible):
    return f"{_safe(accessible.getRoleName, '?')} '{_safe(lambda: accessible.name, '?')}'"


def dump(accessible, depth=0, lines=None):
    """The tree under `accessible`, one object a line, as a screen reader's explorer shows it."""
    lines = [] if lines is None else lines
    states = _safe(accessible.getState, None)
    flags = []
    if states is not None:
        for state, word in ((pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_FOCUSABLE, "focusable"),
                            (pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_CHECKED, "checked")):
            if states.contains(state):
                flags.append(word)
    text = ""
    if "Text" in _safe(accessible.get_interfaces, []) and _safe(lambda: accessible.getRoleName(), "") != "text":
        text = f" text='{text_of(accessible)}'"
    description = _safe(lambda: accessible.description, "")
    lines.append("  " * depth + f"{describe(accessible)} [{' '.join(flags)}]"
                 + (f" description='{description}'" if description else "") + text)
    for child in children(accessible):
        dump(child, depth + 1, lines)
    return "\n".join(lines)


def children(accessible):
    return [child for child in _safe(lambda: list(accessible), []) if child is not None]


def walk(accessible):
    yield accessible
    for child in children(accessible):
        yield from walk(child)


def text_of(accessible):
    """What an object offers as its text: the globe's value, a field's contents."""
    text = accessible.queryText()
    return text.getText(0, -1)


def showing(accessible):
    return _safe(lambda: accessible.getState().contains(pyatspi.STATE_SHOWING), False)


class Session:
    """The real program in a throw-away home, reached over AT-SPI."""

    def __init__(self, program, sample=None, arguments=()):
        self.program = program
        self.sample = sample
        self.arguments = list(arguments)
        self.home = None
        self.process = None
        self.app = None
        self.window = None
        self.focus_events = []
        self._listening = False
        self._listeners = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        self.home = tempfile.mkdtemp(prefix="wayvista-screen-reader-")
        environment = dict(os.environ)
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(self.home, name)
            os.makedirs(path, mode=0o700)
            environment[name] = path
        environment.pop("QT_QPA_PLATFORM", None)
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        environment["QT_ACCESSIBILITY"] = "1"
        if self.sample:
            info = os.path.join(os.path.dirname(self.program), "Info.json")
            subprocess.run([self.sample, info], env=dict(environment, QT_QPA_PLATFORM="offscreen"), check=True,
                           stdout=subprocess.DEVNULL)
        pyatspi.Registry.registerEventListener(self._heard_focus, "object:state-changed:focused")
        self._listening = True
        self.process = subprocess.Popen([self.program] + self.arguments, env=environment)
        self.app = wait_for(self._find_app, "the program on the accessibility bus")
        self.window = wait_for(lambda: next((child for child in children(self.app)
                                             if child.getRole() == pyatspi.ROLE_FRAME and showing(child)), None),
                               "the main window")
        wait_for(lambda: self.window.getState().contains(pyatspi.STATE_ACTIVE), "the main window to be active")

    def close(self):
        for listener, kinds in self._listeners:
            pyatspi.Registry.deregisterEventListener(listener, *kinds)
        self._listeners = []
        if self._listening:
            pyatspi.Registry.deregisterEventListener(self._heard_focus, "object:state-changed:focused")
            self._listening = False
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)

    def _find_app(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.process.returncode}")
        for app in children(pyatspi.Registry.getDesktop(0)):
            if _safe(app.get_process_id, None) == self.process.pid:
                return app
        return None

    def _heard_focus(self, event):
        if event.detail1 == 1 and _safe(lambda: event.source.get_process_id(), None) == self.process.pid:
            self.focus_events.append(FocusEvent(event.source))

    def listen(self, *kinds):
        """Records the program's events of these kinds ("object:announcement", ...) from now on, in order."""
        heard = []

        def record(event):
            if _safe(lambda: event.source.get_process_id(), None) == self.process.pid:
                heard.append((event.type, _safe(lambda: event.any_data, None), describe(event.source)))

        pyatspi.Registry.registerEventListener(record, *kinds)
        self._listeners.append((record, kinds))
        return heard

    # --- Keys ----------------------------------------------------------------

    def press(self, key, *modifiers):
        """Presses and releases one key, with the modifiers held down."""
        mask = 0
        for modifier in modifiers:
            mask |= MODIFIERS[modifier]
        keysym = KEYSYMS.get(key, ord(key) if len(key) == 1 else None)
        if keysym is None:
            raise ValueError(f"no keysym for {key}")
        if mask:
            pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_LOCKMODIFIERS)
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        if mask:
            pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_UNLOCKMODIFIERS)

    def type(self, text):
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)

    # --- Focus ---------------------------------------------------------------

    def wait_for_focus(self, condition, what="the focus", after=None, timeout=DEFAULT_TIMEOUT):
        """The first focus event since event number `after` (default: from now on) that `condition` accepts."""
        start = len(self.focus_events) if after is None else after

        def heard():
            return next((event for event in self.focus_events[start:] if condition(event)), None)

        return wait_for(heard, what, timeout)

    def press_and_hear_focus(self, key, *modifiers):
        """Presses a key that moves the focus and returns where it went."""
        start = len(self.focus_events)
        self.press(key, *modifiers)
        event = self.wait_for_focus(lambda event: True, f"the focus to move on {key}", after=start)
        # The last one heard settles where it went when one key moved it twice.
        pump(0.05)
        return self.focus_events[-1] if len(self.focus_events) > start else event

    # --- The tree ------------------------------------------------------------

    def find(self, role=None, name=None, within=None, condition=None, only_showing=True):
        """The first object under `within` (the program) with that role and name, or None."""
        for accessible in walk(within or self.app):
            if role is not None and _safe(accessible.getRoleName, None) != role:
                continue
            if name is not None and _safe(lambda: accessible.name, None) != name:
                continue
            if condition is not None and not _safe(lambda: condition(accessible), False):
                continue
            if only_showing and not showing(accessible):
                continue
            return accessible
        return None

    def wait_for_object(self, role=None, name=None, within=None, condition=None, timeout=DEFAULT_TIMEOUT):
        what = f"{role or 'an object'} '{name}'" if name else (role or "an object")
        return wait_for(lambda: self.find(role, name, within, condition), what, timeout)


class ProgramCase(unittest.TestCase):
    """A test of the real program on the accessibility bus. On a failure the
    tree as the screen reader saw it goes to the log."""

    tree = "(no tree was read)"

    def start(self, program, **options):
        self.wayvista = Session(program, **options)
        self.wayvista.start()
        self.addCleanup(self.wayvista.close)

    def run(self, result=None):
        failures = len(result.failures) + len(result.errors) if result else 0
        outcome = super().run(result)
        if result and len(result.failures) + len(result.errors) > failures:
            print(self.tree, file=sys.stderr)
        return outcome

    def tearDown(self):
        self.tree = dump(self.wayvista.app) if self.wayvista.app else "(no program on the bus)"

    def listen_for_alerts(self):
        """From now on, keeps each of the program's alerts that shows or hides
        in self.alerts, as (shown, name)."""
        self.alerts = []

        def heard(event):
            if _safe(lambda: event.source.get_process_id(), None) != self.wayvista.process.pid:
                return
            if _safe(lambda: event.source.getRole(), None) == pyatspi.ROLE_ALERT:
                self.alerts.append((bool(event.detail1), _safe(lambda: event.source.name, "")))

        pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, heard, "object:state-changed:showing")

    def said(self):
        """The names of the alerts that showed, in order."""
        return [name for shown, name in self.alerts if shown]

    def tab_until(self, name, *modifiers, limit=80):
        """Presses Tab (with the modifiers) until `name` has the focus; its focus event."""
        names = []
        for _ in range(limit):
            event = self.wayvista.press_and_hear_focus("Tab", *modifiers)
            names.append(event.name)
            if event.name == name:
                return event
        self.fail(f"Tab never reached '{name}': {names}")

    def open_from_search(self, typed, chosen):
        wayvista = self.wayvista
        wayvista.press("f", "ctrl")
        wayvista.wait_for_focus(lambda event: event.role == "text" and event.name == "Search", "the search field")
        wayvista.type(typed)
        wayvista.press("Down")
        wayvista.wait_for_focus(lambda event: event.name.startswith(chosen), f"the result {chosen}")
        wayvista.press("Return")
