// The globe from the keyboard: Page Down and Page Up pick the places in view one after another, as a click on each pin would.
#include "GlobeViewFixture.h"

#include <QTest>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;

TEST_F(GlobeViewTest, PageDownAndPageUpWalkThePlacesInViewFromWestToEastAndRoundAgain) {
    open({place("east", 0, 20), place("west", 0, -20), place("middle", 5, 0), place("behind", 0, 180)});
    lookAt(0, 0, 4.4);
    const struct {
        Qt::Key key;
        const char* picked;
    } presses[] = {{Qt::Key_PageDown, "west"}, {Qt::Key_PageDown, "middle"}, {Qt::Key_PageDown, "east"},
                   {Qt::Key_PageDown, "west"}, {Qt::Key_PageUp, "east"},     {Qt::Key_PageUp, "middle"}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.picked);
        QTest::keyClick(view.get(), press.key);
        EXPECT_EQ(model->selectedPlaceID(), QString::fromLatin1(press.picked));
        // It flies there as for a click on the pin.
        ASSERT_TRUE(globe().flight());
        const sitemere::Place& picked = *model->catalog().place(QString::fromLatin1(press.picked));
        EXPECT_DOUBLE_EQ(globe().flight()->to.latitude, picked.latitude);
        EXPECT_DOUBLE_EQ(globe().flight()->to.distance, 2.2);
        globe().stop();
    }
}

TEST_F(GlobeViewTest, WithNoPlaceInViewPageDownPicksNothing) {
    open({place("behind", 0, 180)});
    lookAt(0, 0, 4.4);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
    EXPECT_FALSE(globe().flight());
}

TEST_F(GlobeViewTest, TheGlobeTakesTheKeysItselfAndAClickOnItsDrawingFocusesIt) {
    open({place("west", 0, -20)});
    lookAt(0, 0, 4.4);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(input()->focusPolicy(), Qt::NoFocus);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    click(QPointF(700, 500));
    EXPECT_EQ(QApplication::focusWidget(), view.get());
    // The arrow keys reach the globe through the focused view.
    QTest::keyClick(view.get(), Qt::Key_Right);
    ASSERT_TRUE(globe().flight());
    EXPECT_GT(globe().flight()->to.longitude, 0);
}
