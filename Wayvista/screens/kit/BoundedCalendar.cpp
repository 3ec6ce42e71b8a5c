#include "Wayvista/screens/kit/BoundedCalendar.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QPainter>

namespace wayvista::kit {

namespace {

// Qt's calendar makes today its current day as it is made, and so announces
// it as focused: while one is being made, what assistive technology would
// hear goes nowhere. Nothing else runs meanwhile.
QAccessible::UpdateHandler& heldHandler() {
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

void unheard(QAccessibleEvent*) {}

QWidget* madeUnheard(QWidget* parent) {
    heldHandler() = QAccessible::installUpdateHandler(&unheard);
    return parent;
}

} // namespace

BoundedCalendar::BoundedCalendar(QWidget* parent) : QCalendarWidget(madeUnheard(parent)) {
    QAccessible::installUpdateHandler(heldHandler());
    setObjectName(QStringLiteral("boundedCalendar"));
    quietDays(true);
}

void BoundedCalendar::showEvent(QShowEvent* event) {
    quietDays(false);
    QCalendarWidget::showEvent(event);
}

void BoundedCalendar::hideEvent(QHideEvent* event) {
    QCalendarWidget::hideEvent(event);
    quietDays(true);
}

void BoundedCalendar::quietDays(bool quiet) {
    // The selection keeps following the date; the view, which paints it
    // anew when shown, only stops hearing of it, and so stops announcing it.
    if (auto* days = findChild<QAbstractItemView*>(); days && days->selectionModel())
        days->selectionModel()->blockSignals(quiet);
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
