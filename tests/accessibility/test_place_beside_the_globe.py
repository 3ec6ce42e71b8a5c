"""A place opened from the keyboard and read beside the globe, as with a screen reader.

Ctrl+F, "fenway", Down, Return opens Fenway Park beside the globe. Tab then
reaches the globe itself, the details and every control of a new visit's
card, in the order they stand, and Shift+Tab goes back the same way; the
globe's value names the place; the progress chip and the legend are the
globe's children; adding the visit says nothing from controls out of sight;
and a cruise opened the same way puts its card, with its close button, in
the tree. Run by run-screen-reader-check with the program and the sample
tool; exits non-zero, saying what it missed, when a check fails.
"""

import sys
import unittest

from atspi_harness import ProgramCase, describe, pump, text_of, wait_for

PROGRAM = SAMPLE = None

# The details' controls after "Hide Details" once a visit is added, and those
# of the visit's card, in the order they stand.
DETAIL_AFTER_THE_VISIT = ["Add a visit"]
CARD = ["Add a date", "Visit options", "1 of 5 stars", "Note", "Add Photos…"]
MAP_LINKS = ["Look closer", "Open in Maps"]


class PlaceBesideTheGlobe(ProgramCase):
    def setUp(self):
        self.start(PROGRAM, sample=SAMPLE)

    def tab_until(self, name, key_modifiers=(), limit=80):
        """The names of the stops Tab (or Shift+Tab) reaches up to `name`, that one last."""
        names = []
        for _ in range(limit):
            event = self.wayvista.press_and_hear_focus("Tab", *key_modifiers)
            self.assertTrue(event.showing, f"the focus went to {event}, which is not on screen")
            names.append(event.name)
            if event.name == name:
                return names
        self.fail(f"Tab never reached '{name}': {names}")

    def test_every_control_of_the_place_and_its_visit_in_order_and_the_globe_read_out(self):
        wayvista = self.wayvista
        self.open_from_search("fenway", "Fenway Park")
        detail = wayvista.wait_for_object(name="Fenway Park", condition=lambda a: a.getRoleName() != "label")

        # The globe says what is selected, in its text and its description.
        globe = wayvista.wait_for_object(role="image", name="Globe")
        value = wait_for(lambda: "Fenway Park" in text_of(globe) and text_of(globe), "the globe to name Fenway Park")
        self.assertTrue(value.startswith("Fenway Park, Massachusetts, "), value)
        self.assertIn(value, globe.description)
        # The cards over the globe are its children.
        names = [child.name for child in globe]
        self.assertTrue(any(name.startswith("Everything, ") and "visited" in name for name in names), names)
        self.assertTrue(any(name.startswith("Legend: ") for name in names), names)

        # From the search field, Tab reaches the globe itself, then the details.
        before = self.tab_until("Globe")
        self.assertEqual(wayvista.focus_events[-1].role, "image", before)
        walked = self.tab_until("Been here")
        self.assertEqual(walked, ["Hide Details", "Been here"])

        # "Been here" adds a visit; nothing out of sight speaks meanwhile.
        heard = len(wayvista.focus_events)
        wayvista.press("space")
        wayvista.wait_for_object(role="push button", name="Add a visit", within=detail)
        wayvista.wait_for_object(name="Note", within=detail)
        pump(0.5)
        unseen = [event for event in wayvista.focus_events[heard:] if not event.showing]
        self.assertEqual(unseen, [], "focus events from controls out of sight")

        # Tab walks the card's controls and the map's links, in order.
        walked = self.tab_until("Open in Maps")
        self.assertEqual(walked, CARD + MAP_LINKS)
        # Shift+Tab goes back the same way, to the details' first stops.
        back = self.tab_until("Hide Details", ("shift",))
        self.assertEqual(back, list(reversed(DETAIL_AFTER_THE_VISIT + CARD + MAP_LINKS[:-1])) + ["Hide Details"])

    def test_a_cruise_card_and_its_close_button_are_the_globes(self):
        wayvista = self.wayvista
        self.open_from_search("Norwegian Fjords", "Norwegian Fjords")
        globe = wayvista.wait_for_object(role="image", name="Globe")
        close = wayvista.wait_for_object(role="push button", name="Close the cruise", within=globe)
        self.assertTrue(describe(close))
        value = wait_for(lambda: text_of(globe).startswith("Cruise Norwegian Fjords") and text_of(globe),
                         "the globe to name the cruise")
        self.assertIn("Norwegian Fjords", value)


if __name__ == "__main__":
    PROGRAM, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"])
