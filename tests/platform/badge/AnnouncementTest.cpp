/*
 * Posts alerts through a label and reads them back the way assistive software would, through the
 * accessible interface of the one spot kept for the window. The first post makes the spot, visible
 * but without size or focus; a later post changes its name and shows it again.
 */
#include "platform/badge/Announcement.h"
#include "tests/support/ShowCounter.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Announcement, AnAlertNamedByTheTextShowsOnceForEachAnnouncement) {
    QWidget window;
    auto* bar = new QLabel(&window);
    window.show();
    platform::badge::postAccessibilityAlert(bar, QStringLiteral("Badge earned: First Pin"));

    QWidget* spot = platform::badge::announcementSpot(&window);
    ASSERT_NE(spot, nullptr);
    testsupport::ShowCounter counter;
    // The filter goes in after the first post, so the single show counted below belongs to the
    // second post alone, although the spot was already visible.
    spot->installEventFilter(&counter);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(spot);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Badge earned: First Pin");
    EXPECT_TRUE(spot->isVisible());
    EXPECT_TRUE(spot->size().isEmpty());
    EXPECT_EQ(spot->focusPolicy(), Qt::NoFocus);

    platform::badge::postAccessibilityAlert(bar, QStringLiteral("Test cruise added"));
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(alert->text(QAccessible::Name), "Test cruise added");
    // One alert serves the whole window.
    EXPECT_EQ(platform::badge::announcementSpot(&window), spot);
}

TEST(Announcement, NothingIsShownBeforeTheFirst) {
    QWidget window;
    EXPECT_EQ(platform::badge::announcementSpot(&window), nullptr);
    EXPECT_EQ(platform::badge::announcementSpot(nullptr), nullptr);
}

} // namespace
