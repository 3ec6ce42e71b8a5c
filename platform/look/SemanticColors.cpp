/*
 * Derives each shade by scaling the alpha of the palette's window text and leaving its hue alone,
 * so whatever lies beneath shows through.
 */
#include "platform/look/SemanticColors.h"

#include <algorithm>

namespace platform::look {

QColor withOpacity(QColor color, double opacity) {
    // Scales the alpha already there: 0.5 at opacity 0.3 gives 0.15.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor secondaryText(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.7);
}

QColor tertiaryText(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.3);
}

QColor quaternaryFill(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.1);
}

} // namespace platform::look
