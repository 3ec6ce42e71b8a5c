// A date field in the locale's medium pattern that takes a date typed whole, and shows a day outside its range as not allowed rather than refusing the keys.
//
//   auto* field = new kit::DateField(this);   // "Aug 14, 2025", "14 de ago de 2025"
//   field->setAllowedRange(start, {});        // no day before the start
//   if (!field->isAllowed()) message->setText(field->problem());
//
// Qt's date field takes a typed month name only while the whole month is
// selected; with the cursor merely inside the month (after a click, or the
// arrow keys) the letters are refused. Here a letter typed into a month that
// shows whole selects the month first, so the name typed replaces it. Typing
// over the whole text starts at the first section, and a separator typed
// after a section that was already complete is taken as read, so "Jun 20,
// 2026" typed over any date gives that day.
//
// Qt refuses each key whose section, on its own, makes a day outside the
// field's range: typing "20" into an end date after "Jun 10" stopped at "2".
// Here Qt's own range stays wide; the range allowed is the field's, and a
// day outside it stays shown, coloured and explained, for the screen to keep
// from being saved.
// Its width fits the longest month's name ("14 de sept de 2025"). With a
// calendar popup, Alt+Down and F4 open the calendar.
#pragma once

#include <QDate>
#include <QDateEdit>

namespace wayvista::kit {

class DateField : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget* parent = nullptr);

    // The days allowed, each end included; an invalid end leaves that side
    // open. The popup calendar offers only these days.
    void setAllowedRange(const QDate& earliest, const QDate& latest);
    const QDate& earliest() const { return m_earliest; }
    const QDate& latest() const { return m_latest; }
    // Whether the day shown is one of those allowed.
    bool isAllowed() const;
    // Why the day shown is not allowed ("Choose a day on or after Jun 10,
    // 2026."); empty while it is.
    QString problem() const;

    // Wide enough for every month's name, not only for the earliest and
    // latest dates allowed, which are all Qt measures.
    QSize sizeHint() const override;

    // Opens the calendar beside the field, as a click on its arrow does.
    void openCalendar();

  signals:
    // The day shown became allowed, or stopped being so.
    void allowedChanged(bool allowed);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The text between the section before the current one and the current
    // one, as shown.
    QString separatorBefore(int section) const;
    void showWhetherAllowed();
    // The popup calendar, when there is one, hears when it shows.
    void watchCalendar();

    QDate m_earliest;
    QDate m_latest;
    bool m_allowed = true;
    // What is left of the separator after a section completed by typing:
    // typed next, it is passed over rather than taken as a move.
    QString m_separatorAhead;
};

} // namespace wayvista::kit
