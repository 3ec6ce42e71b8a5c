// The launcher count as a desktop panel hears it while an offer is shown.
#include "tests/support/LauncherSignalRecorder.h"
#include "tests/updates/UpdateFixtures.h"

#include <QDBusConnection>
#include <QDeadlineTimer>

namespace {

using namespace updatestest;
using platform::badge::LauncherBadge;
using testsupport::SignalRecorder;

bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class BadgeSignal : public BannerTest {};

TEST_F(BadgeSignal, ShowsOneWhileTheOfferLastsAndHidesItAfter) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "the suite runs under dbus-run-session";
    SignalRecorder recorder;
    ASSERT_TRUE(bus.connect(QString(), QString(), LauncherBadge::interfaceName, QStringLiteral("Update"), &recorder,
                            SLOT(update(QDBusMessage))));

    banner->show(sampleOffer(), [](updates::UpdateBannerChoice) {});
    ASSERT_TRUE(waitFor([&] { return recorder.heard.size() == 1; }));
    EXPECT_EQ(recorder.heard[0].applicationUri, "application://test.wayvista.desktop");
    EXPECT_EQ(recorder.heard[0].properties.value("count").toLongLong(), 1);
    EXPECT_TRUE(recorder.heard[0].properties.value("count-visible").toBool());

    banner->finish(updates::UpdateBannerChoice::later);
    ASSERT_TRUE(waitFor([&] { return recorder.heard.size() == 2; }));
    EXPECT_FALSE(recorder.heard[1].properties.value("count-visible").toBool());
}

} // namespace
