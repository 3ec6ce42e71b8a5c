/*
 * Gives the screens their colours, computing or looking up each one per call and keeping no state
 * here. Collection colours are unpacked from a packed number by rgbHex(), while the system tints
 * come from the shared platform look.
 */
#include "Wayvista/screens/kit/Colors.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/screens/kit/CruiseAccent.h"
#include "platform/look/SystemColors.h"

namespace wayvista::kit {

// Each byte is shifted down and masked, so 0x60A5FA gives (96, 165, 250). Bits above the low 24
// are ignored.
QColor rgbHex(unsigned hex) {
    return QColor(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

QColor collectionColor(const sitemere::CollectionID& collection) {
    return rgbHex(collection.colorHex());
}

QColor cruiseColor() {
    return cruiseAccent();
}

QColor navy() {
    return QColor(11, 23, 52);
}

QColor systemYellow() {
    return platform::look::systemColor(platform::look::SystemColor::yellow);
}

QColor systemOrange() {
    return platform::look::systemColor(platform::look::SystemColor::orange);
}

QColor systemPink() {
    return platform::look::systemColor(platform::look::SystemColor::pink);
}

QColor systemGreen() {
    return platform::look::systemColor(platform::look::SystemColor::green);
}

QColor systemRed() {
    return platform::look::systemColor(platform::look::SystemColor::red);
}

} // namespace wayvista::kit
