/*
 * Checks the two ways a message is spoken: postAccessibilityAlert, which shows an alert widget
 * named by the text and lends the text to the target's description, and announce, which hands it
 * to an installed function. The alert widget is made at the first message and used again for later
 * ones in the same window. It hides itself after a while, so one test has to run the event loop to
 * see the end.
 */
#include "platform/access/Announcement.h"
#include "tests/support/ShowCounter.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Announcement, AnAlertNamedByTheTextShowsOnceForEachAnnouncement) {
    QWidget window;
    auto* bar = new QLabel(&window);
    // The window must be showing, since a child of a hidden window isn't visible whatever is done
    // to it.
    window.show();
    platform::access::postAccessibilityAlert(bar, QStringLiteral("Badge earned: First Pin"));

    QWidget* spot = platform::access::announcementSpot(&window);
    ASSERT_NE(spot, nullptr);
    testsupport::ShowCounter counter;
    // The counter goes in after the first message, so it counts the second alone: one more
    // showing, although the widget was already in use.
    spot->installEventFilter(&counter);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(spot);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Badge earned: First Pin");
    EXPECT_TRUE(spot->isVisible());
    // With no size and no focus the alert is there for screen readers, not for the eye or the Tab
    // key.
    EXPECT_TRUE(spot->size().isEmpty());
    EXPECT_EQ(spot->focusPolicy(), Qt::NoFocus);

    platform::access::postAccessibilityAlert(bar, QStringLiteral("Test cruise added"));
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(alert->text(QAccessible::Name), "Test cruise added");
    // One alert serves the whole window.
    EXPECT_EQ(platform::access::announcementSpot(&window), spot);
}

// An alert read out is over: it stops showing, as the toast it spoke for
// does, and the text it lent its target's description goes with it.
TEST(Announcement, TheAlertStopsShowingOnceReadAndItsTargetKeepsNoWordOfIt) {
    QWidget window;
    auto* bar = new QLabel(&window);
    bar->setAccessibleDescription(QStringLiteral("The update bar"));
    auto* other = new QLabel(&window);
    window.show();
    platform::access::postAccessibilityAlert(bar, QStringLiteral("Visit removed"));
    // Posted while the first message is still up, so the one alert passes to a new target. The bar
    // must get its own description back even so.
    platform::access::postAccessibilityAlert(other, QStringLiteral("Details closed"));
    QWidget* spot = platform::access::announcementSpot(&window);
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->isVisible());
    EXPECT_EQ(other->accessibleDescription(), "Details closed");
    // 15000 ms is the upper limit, not the wait: qWaitFor keeps events running and returns as soon
    // as the alert is hidden.
    EXPECT_TRUE(QTest::qWaitFor([spot] { return !spot->isVisible(); }, 15000));
    EXPECT_EQ(bar->accessibleDescription(), "The update bar");
    EXPECT_EQ(other->accessibleDescription(), QString());
}

TEST(Announcement, NothingIsShownBeforeTheFirst) {
    QWidget window;
    // Asking for the spot doesn't create it, and a null window gives null, so callers can ask at
    // any time.
    EXPECT_EQ(platform::access::announcementSpot(&window), nullptr);
    EXPECT_EQ(platform::access::announcementSpot(nullptr), nullptr);
}

TEST(Announcement, GoesThroughTheAnnouncerAndCarriesItsText) {
    QLabel bar;
    platform::access::postAccessibilityAlert(&bar, QStringLiteral("Wayvista 2.0 is available."));
    EXPECT_EQ(bar.accessibleDescription(), "Wayvista 2.0 is available.");

    QList<QString> heard;
    // The function refers to local variables and stays installed beyond this call, so it has to be
    // taken out again before the test ends.
    platform::access::setAnnouncer([&](QWidget* target, const QString& text) {
        EXPECT_EQ(target, &bar);
        heard.append(text);
    });
    platform::access::announce(&bar, QStringLiteral("Hello"));
    platform::access::setAnnouncer(nullptr);
    EXPECT_EQ(heard, QList<QString>{"Hello"});
}

} // namespace
