// Gives a plain container widget the role screen readers report for it (a group, a window, an alert).
#pragma once

#include <QAccessible>

class QWidget;

namespace platform::access {

// Screen readers see `widget` as `role` from then on. Meant for plain
// containers (QWidget, QFrame), whose own accessible interface adds nothing
// but the role; call it in the widget's constructor, before anything has
// asked for the widget's interface, which Qt keeps once made.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace platform::access
