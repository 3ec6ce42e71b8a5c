"""The main window from the keyboard alone, as a screen reader hears it.

The Tab round from the search field is the same before and after cruise mode
was visited; a visit's stars are one Tab stop, a radio group named "Rating"
whose arrow keys choose; removing the visit takes the keyboard to the
nearest control left and says so in an alert, which stops showing once read;
a place opened from the search is said first, short. Run by
run-screen-reader-check with the program; exits non-zero, saying what it
missed, when a check fails.
"""

import sys
import unittest

import pyatspi

from atspi_harness import ProgramCase, _safe, pump, showing, wait_for

PROGRAM = None


class KeyboardAndAlerts(ProgramCase):
    def setUp(self):
        self.start(PROGRAM)
        self.listen_for_alerts()

    def open_from_search(self, typed, chosen):
        super().open_from_search(typed, chosen)
        self.wayvista.wait_for_object(role="push button", name="Hide Details")

    def tab_round(self, limit=80):
        """The names of the Tab stops from the search field round to it again."""
        names = []
        for _ in range(limit):
            event = self.wayvista.press_and_hear_focus("Tab")
            self.assertTrue(event.showing, f"the focus went to {event}, which is not on screen")
            if event.role == "text" and event.name == "Search":
                return names
            names.append(f"{event.role} '{event.name}'")
        self.fail(f"Tab never came back to the search: {names}")

    def test_the_tab_round_is_the_same_after_cruise_mode_was_visited(self):
        wayvista = self.wayvista
        self.open_from_search("Bronx", "Bronx Zoo")
        self.assertIn("Bronx Zoo, New York, not visited", self.said())
        before = self.tab_round()
        self.assertIn("push button 'Hide Details'", before)

        # Away from the search field, for Ctrl+F to bring the keyboard back.
        wayvista.press_and_hear_focus("Tab")
        wayvista.press("c", "ctrl", "alt")
        wayvista.wait_for_object(role="radio button", name="Sailed")
        wayvista.press("0", "ctrl")
        wayvista.wait_for_object(role="radio button", name="Been")
        self.open_from_search("Bronx", "Bronx Zoo")
        self.assertEqual(self.tab_round(), before)

    def test_the_stars_are_one_choice_and_a_removed_visit_hands_the_keyboard_on(self):
        wayvista = self.wayvista
        self.open_from_search("fenway", "Fenway Park")
        self.tab_until("Been here")
        wayvista.press("space")
        wayvista.wait_for_object(role="push button", name="Add a visit")

        star = self.tab_until("1 of 5 stars")
        self.assertEqual(star.role, "radio button")
        self.assertEqual(_safe(lambda: star.source.parent.name, None), "Rating")
        # With no star chosen the first is the stop; Right chooses it, then the next.
        wayvista.press("Right")
        wait_for(lambda: star.source.getState().contains(pyatspi.STATE_CHECKED), "the first star to be checked")
        wayvista.press("Right")
        chosen = wayvista.wait_for_focus(lambda event: event.name == "2 of 5 stars", "the second star")
        wait_for(lambda: chosen.source.getState().contains(pyatspi.STATE_CHECKED), "the second star to be checked")
        # Space on the chosen star keeps it chosen.
        wayvista.press("space")
        pump(0.3)
        self.assertTrue(chosen.source.getState().contains(pyatspi.STATE_CHECKED))
        # One Tab stop for the five.
        self.assertEqual(wayvista.press_and_hear_focus("Tab").name, "Note")
        self.assertEqual(wayvista.press_and_hear_focus("Tab", "shift").name, "2 of 5 stars")

        self.tab_until("Visit options", "shift")
        wayvista.press("space")
        # The menu is heard of once an item has the keyboard.
        wayvista.press("Down")
        wayvista.wait_for_focus(lambda event: event.name == "Remove this visit", "the menu's item")
        wayvista.press("Return")
        wayvista.wait_for_object(role="push button", name="Remove")
        del self.alerts[:]
        heard = len(wayvista.focus_events)
        wayvista.press("r", "alt")
        landed = wayvista.wait_for_focus(lambda event: event.name == "Been here", "the focus on Been here",
                                         after=heard)
        self.assertTrue(landed.showing)
        nowhere = [event for event in wayvista.focus_events[heard:] if not event.showing]
        self.assertEqual(nowhere, [], "the focus went out of sight")
        wait_for(lambda: "Visit removed" in self.said(), "the removal to be said")
        alert = wayvista.find(role="alert", name="Visit removed", only_showing=False)
        self.assertIsNotNone(alert)
        wait_for(lambda: not showing(alert), "the alert to stop showing")
        self.assertNotIn("", self.said(), "an empty alert was said")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
