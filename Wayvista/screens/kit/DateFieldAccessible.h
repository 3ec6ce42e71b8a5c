// What a screen reader is told of a date field: a text field whose text, and value, is the date shown.
//
// Qt tells of a date field as of any spin box, with a number for its value,
// which is 0 for a date, and the field's inner line edit as a nameless child.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace wayvista::kit {

class DateField;

class DateFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit DateFieldAccessible(DateField* field);

    // Makes date fields known to Qt's accessibility from then on; before the
    // first field is asked about.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text is the inner line edit's, read through it; Qt offers that
    // edit to screen readers as no object of its own.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    QLineEdit* edit() const;
};

} // namespace wayvista::kit
