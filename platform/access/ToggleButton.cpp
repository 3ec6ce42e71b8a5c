/*
 * Passes on the button role, under which a checked button also reads as pressed.
 */
#include "platform/access/ToggleButton.h"

#include "platform/access/CheckableButton.h"

namespace platform::access {

void exposeAsToggleButton(QAbstractButton* button) {
    exposeAsCheckable(button, QAccessible::Button);
}

} // namespace platform::access
