#include "Wayvista/screens/kit/BoundedCalendar.h"

#include <QPainter>

namespace wayvista::kit {

BoundedCalendar::BoundedCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setObjectName(QStringLiteral("boundedCalendar"));
}

void BoundedCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (isSelectable(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // The text of a disabled control, on the background Qt gives days out
    // of range.
    painter->save();
    painter->fillRect(rect, palette().brush(QPalette::Window));
    painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, locale().toString(date.day()));
    painter->restore();
}

} // namespace wayvista::kit
