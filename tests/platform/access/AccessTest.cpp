// What screen readers are told of a widget: a container's role, a checkable button as a radio button, a combo box named by its purpose.
#include "platform/access/AccessibleRole.h"
#include "platform/access/ComboBoxName.h"
#include "platform/access/RadioButton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(AccessibleRole, APlainContainerTakesTheRoleItIsGiven) {
    for (const QAccessible::Role role : {QAccessible::Grouping, QAccessible::AlertMessage, QAccessible::Window}) {
        QWidget container;
        // Named first: Qt has made the container's interface by then.
        container.setAccessibleName(QStringLiteral("Visit on Aug 14, 2025"));
        platform::access::setAccessibleRole(&container, role);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&container);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->role(), role);
        // Changing the role must not cost the name that was set before it.
        EXPECT_EQ(shown->text(QAccessible::Name), "Visit on Aug 14, 2025");
    }
}

TEST(RadioButton, ACheckableToolButtonReadsAsARadioButtonThatFollowsItsCheck) {
    QWidget row;
    // A QButtonGroup is exclusive by default, so checking one button unchecks the other. That is
    // what makes the pair behave as radio buttons.
    QButtonGroup group;
    QToolButton first(&row);
    QToolButton second(&row);
    for (QToolButton* button : {&first, &second}) {
        button->setCheckable(true);
        group.addButton(button);
    }
    // The ampersand marks a keyboard shortcut and must not be read out, so the name is expected as
    // "All". The second button has no text and gets its name from the accessible name instead.
    first.setText(QStringLiteral("&All"));
    second.setAccessibleName(QStringLiteral("Been"));
    for (QToolButton* button : {&first, &second})
        platform::access::exposeAsRadioButton(button);
    first.setChecked(true);

    // Both interfaces are fetched once and kept to the end, so the later checks also show that
    // they read the button's present state and not a copy from when they were made.
    QAccessibleInterface* all = QAccessible::queryAccessibleInterface(&first);
    QAccessibleInterface* been = QAccessible::queryAccessibleInterface(&second);
    EXPECT_EQ(all->role(), QAccessible::RadioButton);
    EXPECT_EQ(all->text(QAccessible::Name), "All");
    EXPECT_EQ(been->text(QAccessible::Name), "Been");
    EXPECT_TRUE(all->state().checkable);
    EXPECT_TRUE(all->state().checked);
    EXPECT_FALSE(been->state().checked);

    // A screen reader's toggle picks it.
    ASSERT_NE(been->actionInterface(), nullptr);
    EXPECT_TRUE(been->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The toggle goes through to the real button, and the group then clears the first one. A state
    // changed in the interface alone would leave isChecked behind.
    been->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(second.isChecked());
    EXPECT_FALSE(first.isChecked());
    EXPECT_TRUE(been->state().checked);
}

// The name says what the box is for and the value what is chosen, so a reader can speak both. The
// name must stay apart from the current item, or the purpose would be lost.
TEST(ComboBoxName, TheBoxIsNamedByItsPurposeAndHoldsItsItemAsItsValue) {
    QComboBox look;
    look.setAccessibleName(QStringLiteral("Look"));
    look.addItems({QStringLiteral("Blue Marble"), QStringLiteral("Night Lights")});
    platform::access::nameByPurpose(&look);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&look);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name), "Look");
    EXPECT_EQ(box->text(QAccessible::Value), "Blue Marble");
    // The interface is the one fetched before the change, so the value has to follow the box.
    look.setCurrentIndex(1);
    EXPECT_EQ(box->text(QAccessible::Value), "Night Lights");
    // Replacing the name must leave the rest of the box in reach: its one child is the list of
    // choices, and the action that opens it is still offered.
    ASSERT_EQ(box->childCount(), 1);
    EXPECT_EQ(box->child(0)->object(), static_cast<QObject*>(look.view()));
    EXPECT_TRUE(box->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

} // namespace
