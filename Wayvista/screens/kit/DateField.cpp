#include "Wayvista/screens/kit/DateField.h"

#include "Wayvista/screens/kit/Formatting.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace wayvista::kit {

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(mediumDatePattern(locale()));
}

QSize DateField::sizeHint() const {
    QSize hint = QDateEdit::sizeHint();
    const QFontMetrics metrics(fontMetrics());
    // Measured as Qt measures, with a space after the text.
    const auto width = [&](const QDateTime& moment) {
        return metrics.horizontalAdvance(textFromDateTime(moment) + QLatin1Char(' '));
    };
    const int measured = std::max(width(minimumDateTime()), width(maximumDateTime()));
    int widest = measured;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, width(QDateTime(QDate(2000, month, 28), QTime(12, 0))));
    hint.rwidth() += widest - measured;
    return hint;
}

void DateField::keyPressEvent(QKeyEvent* event) {
    // Alt+Down and F4 open the calendar, as they open a drop-down list;
    // Qt's field would step the month or do nothing.
    const bool opens = (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
                       (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (opens && calendarPopup()) {
        openCalendar();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // A month half typed ("Au") is still being typed: its letters go on.
    const bool wholeMonth = sectionText(MonthSection) == locale().toString(date(), QStringLiteral("MMM"));
    if (!typed.isEmpty() && typed.front().isLetter() && currentSection() == MonthSection &&
        !lineEdit()->hasSelectedText() && wholeMonth)
        setSelectedSection(MonthSection);
    QDateEdit::keyPressEvent(event);
}

void DateField::openCalendar() {
    // The field opens its calendar only from a press on its arrow, which it
    // finds as a drop-down list's.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(width() - 4, height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

} // namespace wayvista::kit
