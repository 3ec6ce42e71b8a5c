#pragma once
// The globe as assistive technology sees it: an element named "Globe" whose
// value, readable as its text, says what the globe shows (the selected place
// or cruise, the progress, the season's note), whose description adds how to
// work it from the keyboard, and whose children are the cards drawn over it.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

namespace wayvista {

class GlobeView;

class GlobeAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit GlobeAccessible(GlobeView* view);
    // Gives every globe view this interface; does nothing the second time.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The cards shown over the globe, top first; the drawing itself is not
    // offered separately.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The value as read-only text with nothing selected.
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

  private:
    const GlobeView* view() const;
    QList<QWidget*> overlays() const;
};

} // namespace wayvista
