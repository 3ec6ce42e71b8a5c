// A checkable push button that screen readers see as a button pressed or not, rather than as a check box.
#pragma once

class QAbstractButton;

namespace platform::access {

// Qt reports a checkable push button as a check box, so a toggle ("Want to
// go") would read as a box to tick beside the form's real ones. From this
// call on `button` is a button, named by its accessible name (or its text),
// pressed and checked while it is checked, and pressed by its "press"
// action. Call it before anything has asked for the button's interface.
void exposeAsToggleButton(QAbstractButton* button);

} // namespace platform::access
