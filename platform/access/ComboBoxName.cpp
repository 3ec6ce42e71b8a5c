/*
 * Replaces the accessible interface of marked combo boxes. A property on the box is the mark, and
 * a factory installed with the first call answers for boxes that carry it. The interface then
 * separates name from value, and offers the item list as a child and the popup as an action.
 */
#include "platform/access/ComboBoxName.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>

namespace platform::access {

namespace {

constexpr const char* namedProperty = "platformNamedByPurpose";

class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // Only the value is answered here; the name falls through to QAccessibleWidget, which uses
        // the accessible name or the label and not the current item.
        if (kind == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // The list of items, as Qt's own combo box has it.
    int childCount() const override { return box()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    // Must mirror child(): the view is index 0, and anything else, null included, is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        return QStringList(showMenuAction()) << QAccessibleWidget::actionNames();
    }
    // Press opens the popup as well, so a reader that knows only the press action can still reach
    // the items.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboBoxInterface(const QString&, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // An unmarked box has no such property, which reads as false; returning null leaves it to the
    // other factories.
    if (!box || !box->property(namedProperty).toBool())
        return nullptr;
    return new NamedComboBox(box);
}

} // namespace

void nameByPurpose(QComboBox* box) {
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // The mark has to be set before the query below, because that query may itself create the
    // interface through the factory.
    box->setProperty(namedProperty, true);
    // Qt makes a widget's interface as soon as the widget says anything
    // (its name set, say); one made before names the box by its item and goes.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
        made && !dynamic_cast<NamedComboBox*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform::access
