// A checkable button that screen readers see as a radio button: one choice among several, read as checked or not.
#pragma once

class QAbstractButton;

namespace platform::access {

// Qt reports a checkable tool button as a check box whatever its group, so
// a choice of one (a segment of a filter, a star of a rating) would read as
// several boxes to tick. From this call on `button` is a radio button, named
// by its accessible name (or its text), checked while it is, and pressed by
// its "toggle" and "press" actions. Its description is the accessible
// description alone, never the tooltip, which shows the mouse the name.
void exposeAsRadioButton(QAbstractButton* button);

} // namespace platform::access
