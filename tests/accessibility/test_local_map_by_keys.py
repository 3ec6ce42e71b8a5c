"""The local map ("Look closer") walked with a screen reader, by keys alone.

Wrigley Field selected at start and its "Look closer" pressed: the map holds the keyboard
as it opens, its value gives the scale, and its pins and clusters are its
children after its controls, each named and described; Page Down moves a
current pin that is announced while the map stays open, + zooms in and the
new scale is announced, and Return opens the current place, closing the map.
Run by run-screen-reader-check with the program and the sample tool; exits
non-zero, saying what it missed, when a check fails.
"""

import re
import sys
import unittest

from atspi_harness import ProgramCase, showing, text_of, wait_for

PROGRAM = SAMPLE = None
PLACE = "venue:wrigley-field"
CONTROLS = ["Compass", "Zoom in", "Zoom out"]


class LocalMapByKeys(ProgramCase):
    def setUp(self):
        self.start(PROGRAM, sample=SAMPLE, arguments=["--select", PLACE])

    def alerts(self, heard):
        return [name[len("alert '"):-1] for kind, _, name in heard if name.startswith("alert '")]

    def test_the_pins_are_in_the_tree_and_stepped_through_with_page_down(self):
        wayvista = self.wayvista
        said = wayvista.listen("object:state-changed:showing")
        look = wayvista.wait_for_object(role="push button", name="Look closer")
        action = look.queryAction()
        action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() == "press"))
        # The map has the keyboard as soon as it opens.
        wayvista.wait_for_focus(lambda event: event.role == "image" and event.name == "Map around Wrigley Field",
                                "the local map")
        area = wayvista.wait_for_object(role="image", name="Map around Wrigley Field")
        self.assertIn("Scale ", wait_for(lambda: text_of(area), "the map's value"))

        # Its controls, then the pins and clusters in view, each a button.
        children = wait_for(lambda: [child for child in area] if len(list(area)) > 3 else None, "the map's pins")
        self.assertEqual([child.name for child in children[:3]], CONTROLS)
        shown = children[3:]
        self.assertTrue(all(child.getRoleName() == "push button" for child in shown), [c.name for c in shown])
        wrigley = next((child for child in shown if child.name == "Wrigley Field"), None)
        self.assertIsNotNone(wrigley, [child.name for child in shown])
        self.assertIn("visited", wrigley.description)

        # + zooms in and says the new scale.
        value = text_of(area)
        wayvista.press("+")
        wait_for(lambda: any(alert.startswith("Scale ") for alert in self.alerts(said)), "the new scale announced")
        self.assertNotEqual(text_of(area), value)

        # Page Down announces place after place and leaves the map open, up to
        # a single place (not a cluster, which Return would open).
        pins = [child.name for child in area if child.getRoleName() == "push button"
                and child.name not in CONTROLS and not re.match(r"\d+ places", child.name)]
        self.assertTrue(pins)
        for _ in range(40):
            before = self.alerts(said)[-1]
            wayvista.press("Page_Down")
            # Each announcement names the place and where it stands in the row.
            heard = wait_for(lambda: self.alerts(said)[-1] != before and re.search(r"\d+ of \d+\.$", self.alerts(said)[-1])
                             and self.alerts(said)[-1], "the next place announced")
            self.assertTrue(showing(area), "Page Down closed the map")
            if any(heard.startswith(name + ", ") for name in pins):
                break
        else:
            self.fail(f"Page Down never reached a single place: {self.alerts(said)}")

        # Return opens the current place: the map closes.
        wayvista.press("Return")
        wait_for(lambda: not showing(area), "the map to close")


if __name__ == "__main__":
    PROGRAM, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"])
