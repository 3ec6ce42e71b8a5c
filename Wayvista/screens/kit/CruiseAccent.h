// The colour of cruises across the screens and the globe's cruise labels.
#pragma once

#include <QColor>

namespace wayvista {

// The one colour of cruises across the screens and the globe's cruise labels.
inline const QColor& cruiseAccent() {
    static const QColor accent = QColor::fromRgbF(232 / 255.0f, 121 / 255.0f, 249 / 255.0f, 1.0f);
    return accent;
}

} // namespace wayvista
