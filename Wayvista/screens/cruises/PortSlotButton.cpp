/*
 * Paints a whole row as one button and measures it with the same constants. The chosen port is the
 * one piece of changing state: setPort() stores it, and valueText() turns it into the words that
 * both sizeHint() and paintEvent() use. Clicks and keys are left to QAbstractButton.
 */
#include "Wayvista/screens/cruises/PortSlotButton.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace wayvista {

namespace {

constexpr int tileSize = 20;
constexpr int chevronSize = 11;
constexpr int gap = 8;

} // namespace

PortSlotButton::PortSlotButton(const QString& label, const QString& accessibleLabel, QWidget* parent)
    : QAbstractButton(parent), m_label(label) {
    setFont(kit::font(kit::TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleLabel);
    setAccessibleDescription(tr(notChosen));
    // The row stretches sideways but keeps the height that sizeHint() gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PortSlotButton::setPort(const std::optional<sitemere::CruisePort>& port) {
    m_port = port;
    setAccessibleDescription(port ? port->name : tr(notChosen));
    // The name's width is part of sizeHint(), so the layout has to ask again; update() alone would
    // just repaint.
    updateGeometry();
    update();
}

QString PortSlotButton::valueText() const {
    return m_port ? m_port->name : tr(chooseText);
}

QSize PortSlotButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The fixed parts come to 3 * 8 + 20 + 11 + 8 = 63 pixels, just what paintEvent() uses around
    // label and name when a port is set. The tile is counted without a port too.
    const int width = metrics.horizontalAdvance(m_label) + 3 * gap + metrics.horizontalAdvance(valueText()) + tileSize +
                      chevronSize + gap;
    return {width, std::max(tileSize, metrics.height()) + 10};
}

QSize PortSlotButton::minimumSizeHint() const {
    // Of these 120 pixels the fixed parts take 63, which leaves 57 for a shortened name.
    return {fontMetrics().horizontalAdvance(m_label) + 120, sizeHint().height()};
}

void PortSlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect area = rect();
    const QColor ink = palette().color(QPalette::WindowText);
    if (isDown())
        painter.fillRect(area, kit::withOpacity(ink, 0.06));

    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int labelWidth = metrics.horizontalAdvance(m_label);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, labelWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);

    // The right-hand side is laid out from the edge inwards, and right is the edge still free. At
    // a width of 300 the chevron starts at 289 and right becomes 281; a tile then starts at 261
    // and right becomes 253.
    int right = area.width();
    const QRectF chevron(right - chevronSize, (area.height() - chevronSize) / 2.0, chevronSize, chevronSize);
    kit::paintSymbol(painter, kit::Symbol::chevronRight, chevron, kit::tertiaryText(palette()));
    right -= chevronSize + gap;

    if (m_port) {
        const QRectF tile(right - tileSize, (area.height() - tileSize) / 2.0, tileSize, tileSize);
        kit::GlyphTile::paint(painter, tile, sitemere::Glyph::ship, kit::cruiseColor(), true);
        right -= tileSize + gap;
    }
    // The port's name gives way to the label: it is cut with "…" first.
    const int valueLeft = labelWidth + 2 * gap;
    // In a very narrow row right can fall below valueLeft; the width is then held at 0 instead of
    // going negative.
    const QString value = metrics.elidedText(valueText(), Qt::ElideRight, std::max(0, right - valueLeft));
    painter.setPen(m_port ? ink : kit::secondaryText(palette()));
    painter.drawText(QRect(valueLeft, 0, std::max(0, right - valueLeft), area.height()),
                     Qt::AlignVCenter | Qt::AlignRight, value);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(-2, 0, 2, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace wayvista
