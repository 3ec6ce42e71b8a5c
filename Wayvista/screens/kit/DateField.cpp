#include "Wayvista/screens/kit/DateField.h"

#include "Wayvista/screens/kit/Formatting.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace wayvista::kit {

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(mediumDatePattern(locale()));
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
