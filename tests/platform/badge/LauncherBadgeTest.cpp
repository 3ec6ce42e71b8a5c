/*
 * Checks the D-Bus signal that carries a launcher icon's count. Setting a label sends an Update
 * signal over the session bus, and a recorder subscribed beforehand collects it once the event
 * loop turns, so each check waits for the expected number of signals before reading one.
 */
#include "platform/badge/LauncherBadge.h"
#include "tests/support/LauncherSignalRecorder.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

using platform::badge::LauncherBadge;

// Turns the event loop until the condition holds or five seconds have passed. The condition is
// asked once more at the end, so a signal that arrives in the last turn still counts.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(LauncherBadge, SendsTheCountAndHidesItAgain) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    testsupport::SignalRecorder recorder;
    // The empty service and path match every sender, so the recorder needs no knowledge of the
    // badge's bus name.
    ASSERT_TRUE(bus.connect(QString(), QString(), LauncherBadge::interfaceName, QStringLiteral("Update"), &recorder,
                            SLOT(update(QDBusMessage))));

    LauncherBadge badge(QStringLiteral("app.wayvista.Wayvista"));
    EXPECT_EQ(badge.label(), std::nullopt);
    badge.setLabel(QStringLiteral("1"));
    EXPECT_EQ(badge.label(), QStringLiteral("1"));
    ASSERT_TRUE(waitFor([&] { return recorder.heard.size() == 1; }));
    EXPECT_EQ(recorder.heard[0].applicationUri, "application://app.wayvista.Wayvista.desktop");
    EXPECT_EQ(recorder.heard[0].properties.value("count").toLongLong(), 1);
    EXPECT_EQ(recorder.heard[0].properties.value("count-visible").toBool(), true);

    badge.setLabel(std::nullopt);
    EXPECT_EQ(badge.label(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return recorder.heard.size() == 2; }));
    EXPECT_EQ(recorder.heard[1].properties.value("count-visible").toBool(), false);
}

TEST(LauncherBadge, AnEmptyLabelCountsAsNone) {
    LauncherBadge badge(QStringLiteral("x"));
    badge.setLabel(QString());
    EXPECT_EQ(badge.label(), std::nullopt);
}

} // namespace
