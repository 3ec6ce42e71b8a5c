#include "platform/access/CheckableButton.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform::access {

namespace {

// The role a button was given, kept on the button for the factory.
constexpr const char* roleProperty = "platformCheckableRole";

class CheckableButtonInterface : public QAccessibleWidget {
  public:
    CheckableButtonInterface(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        // A toggle reads as pressed while it is on; a choice only while held down.
        state.pressed = (isToggle() && button()->isChecked()) || button()->isDown();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
            QString title = button()->text();
            // "&" marks the Alt+letter; "&&" is a plain "&".
            title.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            return title.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        // The tooltip shows the mouse what the name already says.
        if (kind == QAccessible::Description)
            return button()->accessibleDescription();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(isToggle() ? pressAction() : toggleAction());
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
    bool isToggle() const { return role() == QAccessible::Button; }
};

QAccessibleInterface* checkableButtonInterface(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    const QVariant role = button ? button->property(roleProperty) : QVariant();
    if (!role.isValid())
        return nullptr;
    return new CheckableButtonInterface(button, QAccessible::Role(role.toInt()));
}

} // namespace

void exposeAsCheckable(QAbstractButton* button, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(checkableButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
    button->setProperty(roleProperty, int(role));
    // Qt makes a widget's interface as soon as the widget says anything
    // (its name set, say); one made before reads as a check box and goes.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button); made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform::access
