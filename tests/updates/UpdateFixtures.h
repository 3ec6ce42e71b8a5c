// A bar's host and state with their own badge and recorders, for the update bar tests.
#pragma once

#include "platform/access/Announcement.h"
#include "platform/badge/LauncherBadge.h"
#include "updates/logic/UpdateStrings.h"
#include "updates/view/UpdateBannerHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace updatestest {

inline void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline updates::UpdateOffer sampleOffer(const QString& version = QStringLiteral("2.0")) {
    updates::UpdateOffer offer;
    offer.appName = QStringLiteral("Wayvista");
    offer.version = version;
    offer.currentVersion = QStringLiteral("1.0");
    offer.notes = QStringLiteral("Fixes\n\u2022 Faster globe");
    return offer;
}

// A host and its banner with a badge of their own and a recorder in place of
// the spoken announcement; closes every window left over.
class BannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        updates::UpdateStrings::setLanguageForTesting(QStringLiteral("en"));
        previousAnnouncer = platform::access::setAnnouncer([this](QWidget* target, const QString& text) {
            announced.append({target, text});
        });
    }
    void TearDown() override {
        host.reset();
        platform::access::setAnnouncer(previousAnnouncer);
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        settle();
    }

    platform::badge::LauncherBadge badge{QStringLiteral("test.wayvista")};
    std::unique_ptr<updates::UpdateBannerHost> host = std::make_unique<updates::UpdateBannerHost>(badge);
    updates::UpdateBanner* banner = &host->banner();
    QList<std::pair<QWidget*, QString>> announced;
    platform::access::Announcer previousAnnouncer;
};

} // namespace updatestest
