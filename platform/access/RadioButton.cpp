/*
 * Passes on the radio role, under which pressed means held down, not checked.
 */
#include "platform/access/RadioButton.h"

#include "platform/access/CheckableButton.h"

namespace platform::access {

void exposeAsRadioButton(QAbstractButton* button) {
    exposeAsCheckable(button, QAccessible::RadioButton);
}

} // namespace platform::access
