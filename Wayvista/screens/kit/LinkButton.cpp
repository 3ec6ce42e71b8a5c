/*
 * Builds flat buttons that look like links, one coloured through its palette and font, the other
 * through a style sheet. Neither connects the click, which is left to the caller; a parent, where
 * given, owns the button.
 */
#include "Wayvista/screens/kit/LinkButton.h"

#include <QCoreApplication>

namespace wayvista::kit {

QPushButton* linkButton(const QString& text, const QUrl& url, QWidget* parent) {
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // A widget's palette is changed on a copy and set back; the Link role keeps the colour in step
    // with the theme's links.
    QPalette palette = link->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    const QString address = url.toString(QUrl::FullyEncoded);
    link->setToolTip(address);
    link->setAccessibleDescription(QCoreApplication::translate("wayvista::kit", "Opens %1").arg(address));
    return link;
}

QPushButton* actionLink(Symbol symbol, const QString& text, const QColor& tint, LinkInk ink, TextStyle style,
                        QWidget* parent) {
    auto* button = new QPushButton(symbolIcon(symbol, tint), text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font(style));
    // With LinkInk::text no colour is written, so the words keep the button text colour; a pure
    // red tint gives " color: #ff0000;".
    const QString color = ink == LinkInk::tint ? QStringLiteral(" color: %1;").arg(tint.name()) : QString();
    button->setStyleSheet(QStringLiteral("QPushButton {%1 text-align: left; padding: 3px 0px; }").arg(color));
    return button;
}

} // namespace wayvista::kit
