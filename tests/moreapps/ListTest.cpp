#include "moreapps/list/MoreAppsList.h"
#include "moreapps/list/MoreAppsNetwork.h"
#include "tests/moreapps/FeedFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using fellbrook::MoreAppsConfig;
using fellbrook::MoreAppsEntry;
using fellbrook::MoreAppsList;
using fellbrook::MoreAppsLoader;
using fellbrook::MoreAppsSource;
using namespace moreappstest;

// Blocking on the future would stop the events this thread has to handle for the refresh. The last
// pass delivers what was posted just before the future finished.
void waitFor(const QFuture<void>& future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

class List : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MoreAppsList::resetSharedCacheForTesting();
        loader.feeds = {{QUrl("https://feeds.example/a.json"), 200}};
        loader.cacheDirectory = dir.filePath("MoreApps");
        // The lambdas point at the fixture, so copies of the loader share its counters and see a
        // feed that a test swaps in later.
        loader.bundled = [this]() -> std::optional<QByteArray> {
            ++bundledReads;
            return bundled;
        };
        loader.transport = [this](const fellbrook::HttpRequest&) -> std::optional<fellbrook::HttpResponse> {
            ++requests;
            return fellbrook::HttpResponse{200, {}, network, {}};
        };
    }
    void TearDown() override { MoreAppsList::resetSharedCacheForTesting(); }

    MoreAppsConfig config(bool allowsNetwork = false) {
        // Without a source of its own the config uses the program's id as utmSource.
        return MoreAppsConfig::make("wayvista", std::nullopt, QStringLiteral("app.wayvista.Wayvista"), allowsNetwork);
    }

    ScopedHosts hosts;
    QTemporaryDir dir;
    MoreAppsLoader loader;
    std::optional<QByteArray> bundled = bodyOf(3);
    QByteArray network = bodyOf(4, "net");
    // The counters are atomic because a refresh calls the transport on another thread.
    std::atomic<int> bundledReads = 0;
    std::atomic<int> requests = 0;
};

TEST_F(List, HidesThisProgramByIdAndByProgramId) {
    MoreAppsList list(config(), loader, false);
    // The first entry matches by id alone and the second by bundleId alone, so each rule is tested
    // without the other's help.
    QVector<MoreAppsEntry> entries{entry("wayvista"), entry("tide"), entry("atlas"), entry("notes")};
    entries[0].bundleId = QStringLiteral("org.other");
    entries[1].bundleId = QStringLiteral("app.wayvista.Wayvista");
    entries[2].bundleId = std::nullopt;
    const auto shown = list.visible(entries);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].id, "atlas");
    EXPECT_EQ(shown[1].id, "notes");

    MoreAppsConfig noId = config();
    noId.bundleID = std::nullopt;
    // Only "wayvista" is hidden now. "atlas" has no bundleId either, and two absent values must
    // not count as a match.
    EXPECT_EQ(MoreAppsList(noId, loader, false).visible(entries).size(), 3);
    EXPECT_EQ(list.config().utmSource, "wayvista");
}

TEST_F(List, LaterListsOfTheRunStartFromTheMemoryCache) {
    MoreAppsList first(config(), loader, true);
    EXPECT_EQ(first.source(), MoreAppsSource::bundled);
    EXPECT_EQ(first.apps().size(), 3);
    EXPECT_EQ(bundledReads, 1);

    // The bundled feed shrinks to one entry, so a list that still shows three can only have taken
    // them from memory.
    bundled = bodyOf(1);
    MoreAppsList second(config(), loader, true);
    EXPECT_EQ(bundledReads, 1);
    EXPECT_EQ(second.apps(), first.apps());
    EXPECT_EQ(second.source(), MoreAppsSource::bundled);

    // With false the list reads for itself, which raises the count to two, and leaves the three
    // shared entries as they were.
    MoreAppsList own(config(), loader, false);
    EXPECT_EQ(bundledReads, 2);
    EXPECT_EQ(own.apps().size(), 1);
    EXPECT_EQ(MoreAppsList::sharedCache()->feed.apps.size(), 3);
}

TEST_F(List, NothingToReadLeavesTheListAndTheCacheEmpty) {
    bundled.reset();
    MoreAppsList list(config(), loader, true);
    EXPECT_TRUE(list.apps().isEmpty());
    EXPECT_EQ(list.source(), MoreAppsSource::none);
    // An empty result is not stored, so a later list can still try to read.
    EXPECT_FALSE(MoreAppsList::sharedCache());
}

TEST_F(List, RefreshIsANoOpWithoutTheNetwork) {
    MoreAppsList list(config(false), loader, true);
    QSignalSpy apps(&list, &MoreAppsList::appsChanged);
    waitFor(list.refresh());
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(apps.count(), 0);
    // The missing file shows that the refresh ended before the loader recorded an attempt.
    EXPECT_FALSE(QFile::exists(QDir(loader.cacheDirectory).filePath(MoreAppsLoader::metaFileName)));
}

TEST_F(List, ARefreshedFeedIsShownAndKeptForTheRun) {
    const auto mainThread = QThread::currentThread();
    std::atomic<bool> offThread = false;
    auto spyLoader = loader;
    // Wraps the fixture's transport only to note the thread; the request is still counted and
    // answered there.
    spyLoader.transport = [&](const fellbrook::HttpRequest& request) {
        offThread = QThread::currentThread() != mainThread;
        return loader.transport(request);
    };
    MoreAppsList watched(config(true), spyLoader, false);
    QSignalSpy apps(&watched, &MoreAppsList::appsChanged);
    waitFor(watched.refresh());
    EXPECT_TRUE(offThread);
    EXPECT_EQ(watched.source(), MoreAppsSource::network);
    EXPECT_EQ(watched.apps().size(), 4);
    // The list that refreshed reports network, but the shared copy is marked cache, because that
    // is what it is to lists made later.
    EXPECT_EQ(MoreAppsList::sharedCache()->source, MoreAppsSource::cache);
    MoreAppsList later(config(), loader, true);
    EXPECT_EQ(later.apps(), watched.apps());
    EXPECT_EQ(later.source(), MoreAppsSource::cache);
    EXPECT_EQ(apps.count(), 1);
}

TEST_F(List, AnEqualFeedChangesOnlyTheSource) {
    // The same bytes as the bundled feed, so the entries compare equal and a view need not rebuild
    // its rows.
    network = *bundled;
    MoreAppsList list(config(true), loader, false);
    QSignalSpy apps(&list, &MoreAppsList::appsChanged);
    QSignalSpy source(&list, &MoreAppsList::sourceChanged);
    waitFor(list.refresh());
    EXPECT_EQ(apps.count(), 0);
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(list.source(), MoreAppsSource::network);
}

TEST_F(List, ARefreshEndingAfterItsListWentStillFillsTheCache) {
    auto* list = new MoreAppsList(config(true), loader, false);
    const QFuture<void> done = list->refresh();
    // The list goes before any event is handled, so the refresh has to finish without it. The
    // future stays valid because it is held separately.
    delete list;
    waitFor(done);
    ASSERT_TRUE(MoreAppsList::sharedCache());
    EXPECT_EQ(MoreAppsList::sharedCache()->feed.apps.size(), 4);
}

TEST(MoreAppsNetwork, FollowsTheSandboxsNetworkGrant) {
    using fellbrook::MoreAppsNetwork::isAllowedBy;
    // The first argument says whether there is a sandbox and the second whether it grants the
    // network; the grant matters only inside one.
    EXPECT_TRUE(fellbrook::MoreAppsNetwork::isAllowed(false, false));
    EXPECT_FALSE(fellbrook::MoreAppsNetwork::isAllowed(true, false));
    EXPECT_TRUE(fellbrook::MoreAppsNetwork::isAllowed(true, true));
    EXPECT_TRUE(isAllowedBy(std::nullopt));
    EXPECT_TRUE(isAllowedBy(QStringLiteral("[Application]\nname=x\n\n[Context]\nshared=network;ipc;\n")));
    EXPECT_FALSE(isAllowedBy(QStringLiteral("[Application]\nname=x\n\n[Context]\nshared=ipc;\n")));
    // The key counts only in the [Context] group; the same line elsewhere grants nothing.
    EXPECT_FALSE(isAllowedBy(QStringLiteral("[Other]\nshared=network;\n")));
}

} // namespace
