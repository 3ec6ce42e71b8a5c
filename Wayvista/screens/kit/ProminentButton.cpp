/*
 * Turns a tint into a complete style sheet for a push button, with text, pressed and disabled
 * colours derived from the tint and the button's palette. The colours are written in as fixed
 * values, so a new tint or palette takes another styleProminent() call; styleBordered() removes
 * the sheet again.
 */
#include "Wayvista/screens/kit/ProminentButton.h"

#include "Wayvista/screens/kit/AppStyle.h"
#include "Wayvista/screens/kit/Colors.h"

#include <QPushButton>

namespace wayvista::kit {

QColor textOn(const QColor& tint) {
    // Lightness is the HSL one, and exactly 0.6 still gets white.
    return tint.lightnessF() > 0.6 ? navy() : QColor(Qt::white);
}

void styleProminent(QPushButton* button, const QColor& tint, ControlSize size) {
    const char* padding = size == ControlSize::small   ? "3px 10px"
                          : size == ControlSize::large ? "8px 14px"
                                                       : "5px 12px";
    // Off, the button sinks toward the background instead of keeping its tint.
    const QPalette& palette = button->palette();
    const QColor off = mixed(tint, palette.color(QPalette::Window), 0.7);
    const QColor offText = palette.color(QPalette::Disabled, QPalette::WindowText);
    // The markers are filled by number, not by place: %2 serves both the text and the focus
    // border. HexArgb keeps the disabled text's alpha, which a plain name() would drop.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 7px;"
                                         " padding: %4; font-weight: 600; }"
                                         " QPushButton:pressed { background: %3; }"
                                         " QPushButton:focus { border: 2px solid %2; }"
                                         " QPushButton:disabled { background: %5; color: %6; }")
                              .arg(tint.name(), textOn(tint).name(), tint.darker(120).name(), QLatin1String(padding),
                                   off.name(), offText.name(QColor::HexArgb)));
}

void styleBordered(QPushButton* button) {
    button->setStyleSheet(QString());
}

} // namespace wayvista::kit
