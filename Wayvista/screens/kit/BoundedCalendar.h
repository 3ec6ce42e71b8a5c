// A month calendar whose days outside its allowed range read as unavailable, since a click on them does nothing.
//
//   dateEdit->setCalendarWidget(new kit::BoundedCalendar);   // then setMaximumDate(tomorrow) as before
//
// Qt's calendar draws such days like any other, only on a slightly different
// background, so a day after the maximum looked as if it could be picked.
#pragma once

#include <QCalendarWidget>

namespace wayvista::kit {

class BoundedCalendar : public QCalendarWidget {
    Q_OBJECT
  public:
    explicit BoundedCalendar(QWidget* parent = nullptr);

    bool isSelectable(QDate date) const { return date >= minimumDate() && date <= maximumDate(); }

  protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

} // namespace wayvista::kit
