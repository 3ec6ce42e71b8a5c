// A date field in the locale's medium pattern that takes a typed month name wherever its cursor stands in the month.
//
//   auto* field = new kit::DateField(this);   // "Aug 14, 2025", "14 de ago de 2025"
//
// Qt's date field takes a typed month name only while the whole month is
// selected; with the cursor merely inside the month (after a click, or the
// arrow keys) the letters are refused. Here a letter typed into a month that
// shows whole selects the month first, so the name typed replaces it.
// Its width fits the longest month's name ("14 de sept de 2025"). With a
// calendar popup, Alt+Down and F4 open the calendar.
#pragma once

#include <QDateEdit>

namespace wayvista::kit {

class DateField : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget* parent = nullptr);

    // Wide enough for every month's name, not only for the earliest and
    // latest dates allowed, which are all Qt measures.
    QSize sizeHint() const override;

    // Opens the calendar beside the field, as a click on its arrow does.
    void openCalendar();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace wayvista::kit
