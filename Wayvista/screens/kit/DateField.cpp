#include "Wayvista/screens/kit/DateField.h"

#include "Wayvista/screens/kit/Formatting.h"

#include <QKeyEvent>
#include <QLineEdit>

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
    const QString typed = event->text();
    // A month half typed ("Au") is still being typed: its letters go on.
    const bool wholeMonth = sectionText(MonthSection) == locale().toString(date(), QStringLiteral("MMM"));
    if (!typed.isEmpty() && typed.front().isLetter() && currentSection() == MonthSection &&
        !lineEdit()->hasSelectedText() && wholeMonth)
        setSelectedSection(MonthSection);
    QDateEdit::keyPressEvent(event);
}

} // namespace wayvista::kit
