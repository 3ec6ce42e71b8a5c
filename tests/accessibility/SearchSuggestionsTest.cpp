// The search as a screen reader hears it: typing is heard in the field alone, and ↓ reads the first suggestion, keeping the text typed.
#include "tests/accessibility/AccessibilityEvents.h"
#include "tests/accessibility/WindowFocusFixture.h"

#include "Wayvista/screens/globe/GlobeSearchField.h"

#include <QAbstractItemView>
#include <QCompleter>

using namespace accessibilitytest;

namespace {

// A key as the keyboard gives it: to the suggestions while they are shown.
void key(int pressed) {
    QWidget* receiver = QApplication::activePopupWidget();
    if (!receiver)
        receiver = QApplication::focusWidget();
    ASSERT_TRUE(receiver);
    QTest::keyClick(receiver, Qt::Key(pressed));
}

} // namespace

TEST_F(WindowFocusTest, TypingIsHeardInTheSearchAloneAndDownReadsTheFirstSuggestion) {
    ASSERT_TRUE(accessibilityOn());
    wayvista::GlobeSearchField* field = globeScreen()->searchField();
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QAbstractItemView* suggestions = field->completer()->popup();

    AccessibilityEvents heard;
    for (const int typed : {Qt::Key_Z, Qt::Key_O, Qt::Key_O})
        key(typed);
    apptest::settle();
    ASSERT_TRUE(suggestions->isVisible());
    ASSERT_EQ(suggestions->model()->rowCount(), 3);
    EXPECT_EQ(field->text(), "zoo");
    for (const HeardEvent& event : heard.of(QAccessible::Focus))
        ADD_FAILURE() << "focus heard on " << (event.object ? event.object->metaObject()->className() : "a gone object")
                      << ", child " << event.child << ", while typing";

    heard.clear();
    key(Qt::Key_Down);
    apptest::settle();
    EXPECT_EQ(field->text(), "zoo");
    EXPECT_EQ(suggestions->currentIndex().row(), 0);
    const auto focus = heard.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].object, suggestions);
    EXPECT_EQ(focus[0].child, 0);

    heard.clear();
    key(Qt::Key_Down);
    apptest::settle();
    EXPECT_EQ(field->text(), "zoo");
    EXPECT_EQ(suggestions->currentIndex().row(), 1);
    EXPECT_EQ(heard.of(QAccessible::Focus).size(), 1u);
}
