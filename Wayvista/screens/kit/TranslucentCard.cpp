/*
 * Draws a rounded, half-see-through panel behind a widget's children, handing the drawing and the
 * radius to its PaintingCache on each paint event.
 */
#include "Wayvista/screens/kit/TranslucentCard.h"

#include "platform/access/AccessibleRole.h"

#include <QPainter>

namespace wayvista::kit {

TranslucentCard::TranslucentCard(int cornerRadius, QWidget* parent) : QFrame(parent), m_radius(cornerRadius) {
    // A group of what it holds, not a window's frame.
    platform::access::setAccessibleRole(this, QAccessible::Grouping);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TranslucentCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_painting.paint(painter, *this, m_radius, [this](QPainter& card) {
        card.setRenderHint(QPainter::Antialiasing, true);
        // A 1 px pen straddles its path, half a pixel to each side. Moving the box in by 0.5 keeps
        // the whole edge inside the widget instead of clipping its outer half.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        card.setPen(QPen(QColor(255, 255, 255, 36), 1));
        card.setBrush(QColor(18, 20, 26, 184));
        card.drawRoundedRect(box, m_radius, m_radius);
    });
}

} // namespace wayvista::kit
