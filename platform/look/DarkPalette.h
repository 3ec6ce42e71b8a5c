// The dark palette every window of Wayvista's programs wears, around the accent a program gives it.
#pragma once

#include <QColor>
#include <QPalette>

namespace platform::look {

QPalette darkPalette(const QColor& accent);

} // namespace platform::look
