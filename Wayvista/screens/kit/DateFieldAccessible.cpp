/*
 * Presents a date field to assistive technology as one editable text control with no children. A
 * factory registered once with Qt wraps each DateField on request, and interface_cast() then
 * exposes the text interface. Those text calls keep no copy: they read and change the field's
 * inner line edit directly, so offsets, cursor and selection are the ones on screen.
 */
#include "Wayvista/screens/kit/DateFieldAccessible.h"

#include "Wayvista/screens/kit/DateField.h"

#include <QLineEdit>

namespace wayvista::kit {

namespace {

// Null for any other object lets Qt go on to its other factories. Qt's accessibility cache owns
// the interface returned.
QAccessibleInterface* dateFieldInterface(const QString&, QObject* object) {
    if (auto* field = qobject_cast<DateField*>(object))
        return new DateFieldAccessible(field);
    return nullptr;
}

} // namespace

DateFieldAccessible::DateFieldAccessible(DateField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

void DateFieldAccessible::install() {
    // The static's initialiser runs once, so every DateField constructor can call install() and
    // the factory is still registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(dateFieldInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

QString DateFieldAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return static_cast<const DateField*>(widget())->text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State DateFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !static_cast<const DateField*>(widget())->isReadOnly();
    return state;
}

// Qt finds the text methods only through this cast; without it they would never be called.
void* DateFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The text methods use the result unchecked, so they rely on the line edit being a direct child of
// the field.
QLineEdit* DateFieldAccessible::edit() const {
    return widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void DateFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectionLength();
    }
}

int DateFieldAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

// A line edit holds one selection, so adding one replaces whatever was selected.
void DateFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DateFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void DateFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit takes a start and a length, not an end: offsets 4 to 6 select 2 characters.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int DateFieldAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void DateFieldAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

// The end is exclusive, and one past the text is cut off by mid(). In "Aug 14, 2025", 4 to 6 gives
// "14".
QString DateFieldAccessible::text(int startOffset, int endOffset) const {
    const QString shown = edit()->text();
    if (startOffset < 0 || endOffset < startOffset || startOffset > shown.size())
        return {};
    return shown.mid(startOffset, endOffset - startOffset);
}

int DateFieldAccessible::characterCount() const {
    return int(edit()->text().size());
}

QRect DateFieldAccessible::characterRect(int offset) const {
    // Where the cursor stands before the character, as wide as it.
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = cursor.left();
    const QFontMetrics metrics(edit()->font());
    const QString shown = edit()->text();
    // Measured from the cursor because its rectangle already includes the edit's margins and
    // scrolling. With the cursor at 4, offset 6 lies to its right by the width of characters 4 and
    // 5.
    const int x = left + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    // Past the last character there is nothing to measure, so the place gets a width of one pixel.
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
    const QRect local(x, cursor.top(), width, cursor.height());
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int DateFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

// No formatting is reported: the range is empty and stands at the offset asked about.
QString DateFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

} // namespace wayvista::kit
