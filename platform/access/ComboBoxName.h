// A combo box that screen readers name by what it is for (its accessible name) rather than by the item it holds.
#pragma once

class QComboBox;

namespace platform::access {

// On Linux Qt names a combo box by its current item, so "Look" reads as
// "Blue Marble". From this call on `box` is named by its accessible name
// (or its label's text) and holds its current item as its value, with the
// list of items as its child and "show menu" as its action. Call it before
// anything has asked for the box's interface, which Qt keeps once made.
void nameByPurpose(QComboBox* box);

} // namespace platform::access
