#include "Wayvista/screens/kit/Colors.h"

#include "Wayvista/screens/kit/CruiseAccent.h"
#include "Wayvista/AppIdentity.h"

#include <algorithm>

namespace wayvista::kit {

QColor rgbHex(unsigned hex) {
    return QColor(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

QColor collectionColor(const sitemere::CollectionID& collection) {
    return rgbHex(collection.colorHex());
}

QColor brandAccent() {
    return wayvista::brandAccent();
}

QColor cruiseColor() {
    return cruiseAccent();
}

QColor navy() {
    return QColor(11, 23, 52);
}

QColor systemYellow() {
    return QColor(255, 214, 10);
}

QColor systemOrange() {
    return QColor(255, 159, 10);
}

QColor systemPink() {
    return QColor(255, 55, 95);
}

QColor systemGreen() {
    return QColor(48, 209, 88);
}

QColor systemRed() {
    return QColor(255, 69, 58);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor secondaryText(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.6);
}

QColor tertiaryText(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.3);
}

QColor quaternaryFill(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.1);
}

} // namespace wayvista::kit
