// One pin or cluster of a map as assistive technology sees it: a button named by the place (or the count), described
// by what the map was told of it, pressed as a click would.
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>

#include <optional>

namespace platform::maps {

class MapView;
struct PlacedPin;

class MapPinAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // `key` is MapView::placedKey of the pin or cluster; the element is valid
    // while one with that key is in view.
    MapPinAccessible(MapView* view, QString key);

    const QString& key() const { return m_key; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    std::optional<PlacedPin> placed() const;

    QPointer<MapView> m_view;
    QString m_key;
};

} // namespace platform::maps
