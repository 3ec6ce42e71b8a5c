#include "platform/access/ToggleButton.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform::access {

namespace {

constexpr const char* toggleProperty = "platformToggleButton";

class ToggleButtonInterface : public QAccessibleWidget {
  public:
    explicit ToggleButtonInterface(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isChecked() || button()->isDown();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
            QString title = button()->text();
            // "&" marks the Alt+letter; "&&" is a plain "&".
            title.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            return title.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if ((action == pressAction() || action == toggleAction()) && button()->isEnabled()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* toggleButtonInterface(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || !button->property(toggleProperty).toBool())
        return nullptr;
    return new ToggleButtonInterface(button);
}

} // namespace

void exposeAsToggleButton(QAbstractButton* button) {
    static const bool installed = [] {
        QAccessible::installFactory(toggleButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
    button->setProperty(toggleProperty, true);
    // One made before reads as a check box and goes.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
        made && made->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform::access
