#include "Wayvista/screens/kit/DateField.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/DateFieldAccessible.h"
#include "Wayvista/screens/kit/Formatting.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace wayvista::kit {

namespace {

// Qt's own range: every day a person could mean, so that no key is refused
// for the day a half-typed section makes.
const QDate widest(100, 1, 1);
const QDate furthest(9999, 12, 31);

bool isWordCharacter(const QString& typed) {
    return !typed.isEmpty() && typed.front().isLetterOrNumber();
}

bool isPrintable(const QString& typed) {
    return !typed.isEmpty() && typed.front().isPrint();
}

} // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    DateFieldAccessible::install();
    setDisplayFormat(mediumDatePattern(locale()));
    setDateRange(widest, furthest);
    connect(this, &QDateEdit::dateChanged, this, &DateField::showWhetherAllowed);
}

void DateField::setAllowedRange(const QDate& earliest, const QDate& latest) {
    m_earliest = earliest;
    m_latest = latest;
    showWhetherAllowed();
}

bool DateField::isAllowed() const {
    const QDate day = date();
    return (!m_earliest.isValid() || day >= m_earliest) && (!m_latest.isValid() || day <= m_latest);
}

QString DateField::problem() const {
    if (isAllowed())
        return {};
    if (m_earliest.isValid() && m_latest.isValid())
        return tr("Choose a day from %1 to %2.").arg(mediumDate(m_earliest), mediumDate(m_latest));
    if (m_earliest.isValid())
        return tr("Choose a day on or after %1.").arg(mediumDate(m_earliest));
    return tr("Choose a day on or before %1.").arg(mediumDate(m_latest));
}

void DateField::showWhetherAllowed() {
    const bool allowed = isAllowed();
    // Said where the field is, as well as by the screen around it.
    setToolTip(problem());
    setAccessibleDescription(problem());
    if (allowed == m_allowed)
        return;
    m_allowed = allowed;
    if (allowed) {
        setPalette(QPalette());
    } else {
        QPalette marked = palette();
        marked.setColor(QPalette::Text, systemRed());
        setPalette(marked);
    }
    emit allowedChanged(allowed);
}

QSize DateField::sizeHint() const {
    QSize hint = QDateEdit::sizeHint();
    const QFontMetrics metrics(fontMetrics());
    // Measured as Qt measures, with a space after the text.
    const auto width = [&](const QDateTime& moment) {
        return metrics.horizontalAdvance(textFromDateTime(moment) + QLatin1Char(' '));
    };
    const int measured = std::max(width(minimumDateTime()), width(maximumDateTime()));
    int longest = measured;
    for (int month = 1; month <= 12; ++month)
        longest = std::max(longest, width(QDateTime(QDate(2000, month, 28), QTime(12, 0))));
    hint.rwidth() += longest - measured;
    return hint;
}

QString DateField::separatorBefore(int section) const {
    if (section <= 0 || section >= sectionCount())
        return {};
    const QString shown = lineEdit()->text();
    const int start = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
    const QString before = shown.left(start);
    const QString previous = sectionText(sectionAt(section - 1));
    const qsizetype end = previous.isEmpty() ? -1 : before.lastIndexOf(previous);
    return end < 0 ? QString() : before.mid(end + previous.size());
}

void DateField::keyPressEvent(QKeyEvent* event) {
    watchCalendar();
    // Alt+Down and F4 open the calendar, as they open a drop-down list;
    // Qt's field would step the month or do nothing.
    const bool opens = (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
                       (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (opens && calendarPopup()) {
        openCalendar();
        event->accept();
        return;
    }
    // Qt's date field takes a Tab for each part of the date before the next
    // control, stops a screen reader says nothing at: here Tab goes on to
    // the next control, and the arrow keys move between the parts.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & ~Qt::ShiftModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!isPrintable(typed)) {
        m_separatorAhead.clear();
        QDateEdit::keyPressEvent(event);
        return;
    }
    // Typed over the whole date: the first section takes the first key.
    if (lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        setSelectedSection(sectionAt(0));
        m_separatorAhead.clear();
    }
    // The section before was complete and Qt moved on by itself: the
    // separator typed next is the one already passed.
    if (!m_separatorAhead.isEmpty()) {
        const qsizetype at = m_separatorAhead.indexOf(typed.front(), 0, Qt::CaseInsensitive);
        if (at >= 0 && !(isWordCharacter(typed) && at > 0 && !m_separatorAhead.left(at).trimmed().isEmpty())) {
            m_separatorAhead.remove(0, at + 1);
            event->accept();
            return;
        }
        m_separatorAhead.clear();
    }
    // A month half typed ("Au") is still being typed: its letters go on.
    const bool wholeMonth = sectionText(MonthSection) == locale().toString(date(), QStringLiteral("MMM"));
    if (typed.front().isLetter() && currentSection() == MonthSection && !lineEdit()->hasSelectedText() && wholeMonth)
        setSelectedSection(MonthSection);
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    const int after = currentSectionIndex();
    if (after > before) {
        QString separator = separatorBefore(after);
        // A separator key that moved on used up the separator up to itself.
        if (!isWordCharacter(typed)) {
            const qsizetype at = separator.indexOf(typed.front());
            separator = at >= 0 ? separator.mid(at + 1) : QString();
        }
        m_separatorAhead = separator;
    }
}

void DateField::mousePressEvent(QMouseEvent* event) {
    watchCalendar();
    m_separatorAhead.clear();
    QDateEdit::mousePressEvent(event);
}

void DateField::watchCalendar() {
    if (!calendarPopup())
        return;
    if (QCalendarWidget* calendar = calendarWidget()) {
        // Installed again whenever asked: a calendar set later replaces the first.
        calendar->removeEventFilter(this);
        calendar->installEventFilter(this);
    }
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    // Qt gives the calendar the field's own, wide range as it opens; it offers
    // the days allowed instead. Quietly, so that the day the field shows is
    // never moved into the range behind the person's back.
    if (event->type() == QEvent::Show && watched == calendarWidget()) {
        QCalendarWidget* calendar = calendarWidget();
        const QSignalBlocker quiet(calendar);
        calendar->setDateRange(m_earliest.isValid() ? m_earliest : widest, m_latest.isValid() ? m_latest : furthest);
    }
    return QDateEdit::eventFilter(watched, event);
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
