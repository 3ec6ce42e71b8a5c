// "Check for Updates…": what it says for each kind of install, and the feed probe's outcomes.
#include "tests/app/AppFixture.h"

#include <QApplication>
#include <QMessageBox>

namespace {

using apptest::settle;
using platform::updater::FeedProbe;
using platform::updater::FeedProbeResult;
using platform::updater::UpdateBackend;
using wayvista::Updater;

UpdateBackend backendOf(UpdateBackend::Kind kind) {
    UpdateBackend backend;
    backend.kind = kind;
    if (kind == UpdateBackend::Kind::updater) {
        backend.feedURL = QUrl("https://updates.wayvista.example/feed.json");
        backend.publicKey = QByteArray(32, 'k');
    }
    return backend;
}

class UpdateCheck : public apptest::AppTest {
protected:
    std::unique_ptr<Updater> makeUpdater(UpdateBackend backend) {
        return std::make_unique<Updater>(
            std::move(backend),
            [this](const QUrl& feed, FeedProbe::Done done) {
                probedFeeds.append(feed);
                pending = std::move(done);
            },
            [this] { ++interactiveChecks; });
    }
    QStringList shownTexts() {
        settle();
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->objectName() == "updateCheckResult" && box->isVisible())
                texts << box->windowTitle() + " | " + box->text();
        return texts;
    }
    static void closeBoxes() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget))
                widget->close();
        settle();
    }
    void TearDown() override {
        closeBoxes();
        apptest::AppTest::TearDown();
    }

    QList<QUrl> probedFeeds;
    FeedProbe::Done pending;
    int interactiveChecks = 0;
};

TEST_F(UpdateCheck, CopiesThatDoNotUpdateThemselvesSaySoWithoutTheNetwork) {
    struct Case {
        UpdateBackend::Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {UpdateBackend::Kind::notConfigured, "Update checks are not set up for this copy of Wayvista."},
        {UpdateBackend::Kind::flatpak, "Updates for this copy of Wayvista come from Flatpak."},
        {UpdateBackend::Kind::packageManager, "Updates for this copy of Wayvista come from your package manager."},
    };
    for (const Case& c : cases) {
        auto updater = makeUpdater(backendOf(c.kind));
        updater->checkForUpdates();
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Check for Updates | ") + c.text});
        updater.reset();
        closeBoxes();
    }
    EXPECT_TRUE(probedFeeds.isEmpty());
    EXPECT_EQ(interactiveChecks, 0);
}

TEST_F(UpdateCheck, TheDefaultBuildNeverOpensAConnection) {
    // The real backend choice for this test program: nothing in Info.json.
    auto updater = std::make_unique<Updater>(
        UpdateBackend::forRunningProgram(),
        [](const QUrl&, FeedProbe::Done) { ADD_FAILURE() << "the default build must not touch the network"; },
        [] { ADD_FAILURE() << "no updater to hand over to"; });
    EXPECT_EQ(updater->backend().kind, UpdateBackend::Kind::notConfigured);
    updater->checkForUpdates();
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(UpdateCheck, AFeedThatAnswersHandsOverToTheUpdaterOnce) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    updater->checkForUpdates();
    ASSERT_EQ(probedFeeds.size(), 1);
    EXPECT_EQ(probedFeeds.front(), QUrl("https://updates.wayvista.example/feed.json"));
    EXPECT_TRUE(updater->isChecking());
    pending(FeedProbeResult::reachable);
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(interactiveChecks, 1);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(UpdateCheck, AMissingFeedIsNotUpToDateAndAFailureSaysSo) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    pending(FeedProbeResult::nothingPublished);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Couldn\u2019t check for updates | No update information was found at the update address.")});
    updater->checkForUpdates();
    ASSERT_EQ(probedFeeds.size(), 2);
    pending(FeedProbeResult::failed);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Couldn\u2019t check for updates | Check your internet connection and try again.")});
    EXPECT_EQ(interactiveChecks, 0);
}

TEST_F(UpdateCheck, AProbeEndingAfterTheServiceWentIsDropped) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    updater.reset();
    pending(FeedProbeResult::reachable);
    EXPECT_EQ(interactiveChecks, 0);
}

} // namespace
