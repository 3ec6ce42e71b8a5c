// A checkable button read by screen readers in the role given to it, rather than as the check box Qt makes of it.
#pragma once

#include <QAccessible>

class QAbstractButton;

namespace platform::access {

// From this call on `button` reads in `role` (a radio button, or a button
// pressed while checked), named by its accessible name or its text, with
// its accessible description alone, never the tooltip, and clicked by its
// first action. An interface Qt made for it before goes.
void exposeAsCheckable(QAbstractButton* button, QAccessible::Role role);

} // namespace platform::access
