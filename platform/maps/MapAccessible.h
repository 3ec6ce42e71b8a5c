// The interactive map as assistive technology sees it: a picture whose value, readable as its text, says what is in
// view, and whose children are its controls and then the pins and clusters in view, from west to east.
#pragma once

#include "platform/access/ValueText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QString>

#include <vector>

namespace platform::maps {

class MapView;
struct PlacedPin;

class MapAccessible : public QAccessibleWidget, public access::ValueText {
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

    using ValueText::text;

  protected:
    // The value, which is also read as the element's text.
    QString valueText() const override;

  private:
    MapView* view() const;
    std::vector<PlacedPin> pins() const;
    // The element of the pin or cluster with this key, made on first use and
    // kept (and answered for) while the map lasts.
    QAccessibleInterface* pinElement(const QString& key) const;

    mutable QHash<QString, QAccessible::Id> m_pins;
};

} // namespace platform::maps
