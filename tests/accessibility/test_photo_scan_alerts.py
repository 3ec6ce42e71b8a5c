"""The photo scan from the keyboard alone, as a screen reader hears it.

Marking a place found in the photos says so in exactly one alert, named by
what it says, and the keyboard passes over nothing nameless or hidden on
its way back to the window. Run by run-screen-reader-check with the
program, in a throw-away home whose Pictures folder holds two made-up
photos, one of them taken at Yankee Stadium.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from atspi_harness import ProgramCase, pump, wait_for

PROGRAM = None


def photo_maker(program):
    """The build's maker of tagged JPEGs, beside the program's own folder."""
    return os.path.join(os.path.dirname(os.path.dirname(program)), "tools", "photo-testdata", "make-test-photos")


class PhotoScanAlerts(ProgramCase):
    def setUp(self):
        home = tempfile.mkdtemp(prefix="wayvista-photo-home-")
        self.addCleanup(shutil.rmtree, home, True)
        subprocess.run([photo_maker(PROGRAM), os.path.join(home, "Pictures"), "2"], check=True,
                       stdout=subprocess.DEVNULL)
        previous = os.environ.get("HOME")
        os.environ["HOME"] = home
        self.addCleanup(os.environ.__setitem__, "HOME", previous)
        self.start(PROGRAM)
        self.listen_for_alerts()

    def test_marking_a_place_found_in_the_photos_is_said_in_one_alert(self):
        wayvista = self.wayvista
        wayvista.press("p", "alt")
        wayvista.wait_for_focus(lambda event: event.role == "menu item", "the Places menu")
        wayvista.press("f")
        wayvista.wait_for_focus(lambda event: event.name == "Find Places in My Photos", "the scan's button")
        wayvista.press("Return")
        wayvista.wait_for_object(role="check box", name="Yankee Stadium")
        self.tab_until("Yankee Stadium")
        wayvista.press("space")
        self.tab_until("Mark 1 Place Visited")
        del self.alerts[:]
        heard = len(wayvista.focus_events)
        wayvista.press("space")
        wait_for(self.said, "an alert once the place is marked")
        # What follows within a few seconds more is counted too.
        pump(3.0)
        self.assertEqual(len(self.said()), 1, f"alerts said: {self.said()}")
        self.assertTrue(self.said()[0], "an empty alert was said")
        # The keyboard leaves the closing sheet for the window, never passing
        # over anything nameless or hidden on its way.
        wandering = [event for event in wayvista.focus_events[heard:] if not event.name or not event.showing]
        self.assertEqual(wandering, [], "the focus passed over these after marking")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"])
