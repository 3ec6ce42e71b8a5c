/*
 * Makes the host's dark palette from the shared one and one colour of its own, and sets it on the
 * application after the style.
 */
#include "platform/widgethost/HostLook.h"

#include "platform/look/DarkPalette.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform::widgethost {

QPalette darkPalette() {
    return look::darkPalette(QColor(0x60, 0xA5, 0xFA));
}

void applyDarkLook(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(darkPalette());
}

} // namespace platform::widgethost
