/*
 * Fills its whole rectangle, held one pixel high by the constructor, with a faint text colour read
 * from the palette at each paint, so it follows palette changes.
 */
#include "Wayvista/screens/kit/Divider.h"

#include "Wayvista/screens/kit/Colors.h"
#include "platform/access/AccessibleRole.h"

#include <QPainter>

namespace wayvista::kit {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1);
    platform::access::setAccessibleRole(this, QAccessible::Separator);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(palette().color(QPalette::WindowText), 0.16));
}

} // namespace wayvista::kit
