#include "platform/access/RadioButton.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform::access {

namespace {

constexpr const char* radioProperty = "platformRadioButton";

class RadioButtonInterface : public QAccessibleWidget {
  public:
    explicit RadioButtonInterface(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
            QString title = button()->text();
            // "&" marks the Alt+letter; "&&" is a plain "&".
            title.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            return title.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        // A choice's tooltip shows the mouse what its name already says.
        if (kind == QAccessible::Description)
            return button()->accessibleDescription();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }

    void doAction(const QString& action) override {
        if ((action == toggleAction() || action == pressAction()) && button()->isEnabled()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* radioButtonInterface(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || !button->property(radioProperty).toBool())
        return nullptr;
    return new RadioButtonInterface(button);
}

} // namespace

void exposeAsRadioButton(QAbstractButton* button) {
    static const bool installed = [] {
        QAccessible::installFactory(radioButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
    button->setProperty(radioProperty, true);
    // Qt makes a widget's interface as soon as the widget says anything
    // (its name set, say); one made before reads as a check box and goes.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
        made && made->role() != QAccessible::RadioButton)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform::access
