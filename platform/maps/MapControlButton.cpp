/*
 * Paints a round button with a plus, a minus or a compass needle, chosen once at construction. The
 * colours are fixed apart from the focus ring, which takes the palette's highlight, and pressed,
 * focused and disabled states each change the look. Clicks and key presses are left to
 * QAbstractButton.
 */
#include "platform/maps/MapControlButton.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::maps {

MapControlButton::MapControlButton(Symbol symbol, QWidget* parent) : QAbstractButton(parent), m_symbol(symbol) {
    // Reached with Tab but not focused by a click, so using a button leaves the keyboard focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void MapControlButton::setHeading(double heading) {
    // An unchanged heading causes no repaint, so this can be called on each map movement.
    if (heading == m_heading)
        return;
    m_heading = heading;
    update();
}

void MapControlButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A button that can do nothing more (zoomed in or out all the way) is faint.
    if (!isEnabled())
        painter.setOpacity(0.45);
    // The inset leaves room for the focus ring: a 2 pixel pen reaches 1 pixel outside the shape,
    // which would otherwise be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() ? QPen(palette().highlight().color(), 2) : QPen(QColor(255, 255, 255, 60), 1));
    painter.setBrush(isDown() ? QColor(30, 41, 59, 240) : QColor(15, 23, 42, 200));
    painter.drawEllipse(box);

    const QPointF c = box.center();
    QPen stroke(QColor(241, 245, 249), 2, Qt::SolidLine, Qt::RoundCap);
    switch (m_symbol) {
    case Symbol::zoomIn:
        painter.setPen(stroke);
        painter.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
        painter.drawLine(c - QPointF(0, 6), c + QPointF(0, 6));
        break;
    case Symbol::zoomOut:
        painter.setPen(stroke);
        painter.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
        break;
    case Symbol::compass: {
        // Moves the origin to the centre so that the needle turns about its middle; the disc is
        // already drawn and stays put.
        painter.translate(c);
        // The needle shows where north is: turned against the map's heading.
        painter.rotate(-m_heading);
        QPainterPath north;
        // Y grows downwards, so this tip points up at heading 0. At heading 90 the needle turns a
        // quarter anticlockwise and the tip points left.
        north.moveTo(0, -11);
        north.lineTo(4, 0);
        north.lineTo(-4, 0);
        north.closeSubpath();
        QPainterPath south;
        south.moveTo(0, 11);
        south.lineTo(4, 0);
        south.lineTo(-4, 0);
        south.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(248, 113, 113));
        painter.drawPath(north);
        painter.setBrush(QColor(203, 213, 225));
        painter.drawPath(south);
        break;
    }
    }
}

} // namespace platform::maps
