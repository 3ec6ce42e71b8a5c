// A date edit's popup calendar, kept hidden and in step with every date the edit shows, announces none of its days as focused.
#include "tests/accessibility/AccessibilityEvents.h"

#include "Wayvista/screens/kit/BoundedCalendar.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using accessibilitytest::AccessibilityEvents;

TEST(CalendarAnnouncements, AHiddenCalendarKeepsQuietAsItIsMadeAndAsItsDateAndRangeChange) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ASSERT_TRUE(accessibilitytest::accessibilityOn());
    AccessibilityEvents heard;
    // As a visit card makes its date edit, in a window already on screen.
    auto* edit = new QDateEdit(&window);
    edit->setCalendarPopup(true);
    edit->setCalendarWidget(new wayvista::kit::BoundedCalendar(edit));
    edit->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    edit->setMinimumDate(QDate(1900, 1, 1));
    column->addWidget(edit);
    edit->setMaximumDate(QDate(2031, 5, 14));
    edit->show();
    edit->setDate(QDate(2030, 3, 13));
    edit->setDate(QDate(2029, 1, 1));
    QCoreApplication::processEvents();
    for (const auto& event : heard.of(QAccessible::Focus)) {
        if (!event.shown)
            ADD_FAILURE() << "a focus event from the hidden " << event.object->metaObject()->className() << ", child "
                          << event.child;
    }
}
