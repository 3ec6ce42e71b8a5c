// A month calendar whose days outside its allowed range read as unavailable, since a click on them does nothing.
//
//   dateEdit->setCalendarWidget(new kit::BoundedCalendar);   // then setMaximumDate(tomorrow) as before
//
// Qt's calendar draws such days like any other, only on a slightly different
// background, so a day after the maximum looked as if it could be picked.
//
// While it is not on screen (a date edit keeps its popup calendar hidden and
// in step with every date it shows), its days change without a word to
// assistive technology: Qt's day view announces each new current day as
// focused, so a screen reader spoke days nobody could see.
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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The day view hears of its current day and selection only while shown.
    void quietDays(bool quiet);
};

} // namespace wayvista::kit
