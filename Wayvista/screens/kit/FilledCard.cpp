/*
 * Paints a rounded rectangle in the current fill beneath whatever children the widget holds; a new
 * fill shows at the repaint that setFill schedules.
 */
#include "Wayvista/screens/kit/FilledCard.h"

#include <QPainter>
#include <QPainterPath>

namespace wayvista::kit {

FilledCard::FilledCard(QWidget* parent) : QWidget(parent) {}

void FilledCard::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void FilledCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_fill);
}

} // namespace wayvista::kit
