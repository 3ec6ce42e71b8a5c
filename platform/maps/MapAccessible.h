// The interactive map as assistive technology sees it: a picture whose value, readable as its text, says what is in
// view, and whose children are its controls and then the pins and clusters in view, from west to east.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QString>

#include <vector>

namespace platform::maps {

class MapView;
struct PlacedPin;

class MapAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit MapAccessible(MapView* view);
    ~MapAccessible() override;
    // Gives every map view this interface; does nothing the second time.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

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
    MapView* view() const;
    std::vector<PlacedPin> pins() const;
    // The element of the pin or cluster with this key, made on first use and
    // kept (and answered for) while the map lasts.
    QAccessibleInterface* pinElement(const QString& key) const;

    mutable QHash<QString, QAccessible::Id> m_pins;
};

} // namespace platform::maps
