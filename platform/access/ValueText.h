// An element's value offered to screen readers as read-only text, for the readers that read text rather than values.
#pragma once

#include <QAccessible>
#include <QString>

namespace platform::access {

// The text interface of an element whose text is its value: nothing can be
// selected, typed or moved, and the whole value reads as one run without
// attributes. The element says what its value is now.
class ValueText : public QAccessibleTextInterface {
  public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  protected:
    // The element's value now.
    virtual QString valueText() const = 0;
};

} // namespace platform::access
