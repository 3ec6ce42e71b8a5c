// A toast is read out by screen readers once: an alert in the main window named by its text.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/root/RootView.h"
#include "Wayvista/root/ToastView.h"
#include "platform/access/Announcement.h"
#include "tests/support/ShowCounter.h"

#include <QAccessible>

using apptest::AppTest;
using apptest::settle;

namespace {} // namespace

TEST_F(AppTest, EachToastIsAnnouncedOnceAsAnAlert) {
    auto window = openWindow(storeReport);
    model->setToast(QStringLiteral("Badge earned: First Pin"));
    settle();
    QWidget* spot = platform::access::announcementSpot(window.get());
    ASSERT_NE(spot, nullptr);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(spot);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Badge earned: First Pin");

    testsupport::ShowCounter counter;
    spot->installEventFilter(&counter);
    // The same text again is no new toast.
    model->setToast(QStringLiteral("Badge earned: First Pin"));
    settle();
    EXPECT_EQ(counter.shows, 0);
    model->setToast(QStringLiteral("Test cruise added"));
    settle();
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(alert->text(QAccessible::Name), "Test cruise added");
    // Clearing the toast says nothing.
    model->setToast(std::nullopt);
    settle();
    EXPECT_EQ(counter.shows, 1);
}
