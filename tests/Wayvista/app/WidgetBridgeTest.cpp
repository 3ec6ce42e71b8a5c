#include "Wayvista/bridge/WidgetBridge.h"

#include "AppFixture.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/defaults/SharedSuite.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ResidentMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>
#include <vector>

using namespace apptest;
using wayvista::WidgetBridge;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const sitemere::Date someNow = sitemere::Date::fromSecondsSinceReference(790000000);

} // namespace

TEST_F(AppTest, APublishWritesOnlyChangedBytesAndThenAsksForAReload) {
    addVisit("z1", sitemere::Date::fromSecondsSinceReference(700000000));
    model->reload(context());
    const auto shared = platform::defaults::SharedSuite::open(testGroup);
    ASSERT_TRUE(shared);

    EXPECT_EQ(WidgetBridge::publish(*model, testGroup, someNow), WidgetBridge::Outcome::written);
    const QByteArray stamp = contents(shared->stampFilePath());
    const QByteArray stored = contents(shared->filePath());
    EXPECT_FALSE(stamp.isEmpty());

    // The stored value is the snapshot's JSON, readable by the widget.
    const auto text = shared->stringValue(sitemere::WidgetSnapshot::defaultsKey);
    ASSERT_TRUE(text);
    const auto snapshot = sitemere::WidgetSnapshot::decode(text->toUtf8());
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(snapshot.value().updated, someNow);
    EXPECT_EQ(snapshot.value().placesVisited, 1);
    EXPECT_EQ(snapshot.value().latestPlace, QStringLiteral("Bronx Zoo"));

    // Same bytes: nothing written, no reload asked for.
    EXPECT_EQ(WidgetBridge::publish(*model, testGroup, someNow), WidgetBridge::Outcome::unchanged);
    EXPECT_EQ(contents(shared->stampFilePath()), stamp);
    EXPECT_EQ(contents(shared->filePath()), stored);

    // Another instant makes other bytes.
    EXPECT_EQ(WidgetBridge::publish(*model, testGroup, someNow.addingSeconds(1)), WidgetBridge::Outcome::written);
    EXPECT_NE(contents(shared->stampFilePath()), stamp);
}

TEST_F(AppTest, WithoutAUsableAppGroupNothingIsWrittenAnywhere) {
    for (const std::optional<QString>& group :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("../elsewhere")}) {
        EXPECT_EQ(WidgetBridge::publish(*model, group, someNow), WidgetBridge::Outcome::noAppGroup);
    }
    // The program's own group comes from its bundle; without one the hook
    // that reloads call writes nothing either.
    setAppGroup(std::nullopt);
    EXPECT_FALSE(WidgetBridge::appGroupID());
    model->setWidgetSnapshotPublisher(WidgetBridge::publisherFor(storeReport));
    model->reload(context());
    WidgetBridge::waitForPublishing();
    const auto shared = platform::defaults::SharedSuite::open(testGroup);
    EXPECT_FALSE(QFile::exists(shared->filePath()));
    EXPECT_FALSE(QFile::exists(shared->stampFilePath()));
}

TEST_F(AppTest, TheHookOfAStoreInMemoryPublishesNothing) {
    auto inMemory = records::openModelContainer({QString(), dataHome(), false});
    ASSERT_TRUE(inMemory.report.inMemory());
    model->setWidgetSnapshotPublisher(WidgetBridge::publisherFor(inMemory.report));
    model->reload(inMemory.container->mainContext());
    WidgetBridge::waitForPublishing();
    EXPECT_FALSE(QFile::exists(platform::defaults::SharedSuite::open(testGroup)->filePath()));
    EXPECT_FALSE(QFile::exists(platform::defaults::SharedSuite::open(testGroup)->stampFilePath()));

    // The store on disk publishes through the program's group.
    model->setWidgetSnapshotPublisher(WidgetBridge::publisherFor(storeReport));
    model->reload(context());
    WidgetBridge::waitForPublishing();
    EXPECT_TRUE(platform::defaults::SharedSuite::open(testGroup)->stringValue(sitemere::WidgetSnapshot::defaultsKey));
}

// The shared file is synced to disk and locked while the widget program
// reads it: a reload hands the snapshot over rather than wait for either.
TEST_F(AppTest, AReloadDoesNotWaitForTheSharedFileThatTheWidgetHoldsLocked) {
    const auto shared = platform::defaults::SharedSuite::open(testGroup);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shared->filePath()).absolutePath()));
    auto widgetsLock = std::make_unique<QLockFile>(shared->filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(widgetsLock->tryLock(0));

    addVisit("z1", sitemere::Date::fromSecondsSinceReference(700000000));
    model->setWidgetSnapshotPublisher(WidgetBridge::publisherFor(storeReport));
    model->reload(context());
    // Back from the reload with the file still locked: nothing stored yet.
    EXPECT_FALSE(shared->stringValue(sitemere::WidgetSnapshot::defaultsKey));
    EXPECT_TRUE(model->log().visited(QStringLiteral("z1")));

    widgetsLock.reset();
    WidgetBridge::waitForPublishing();
    const auto text = shared->stringValue(sitemere::WidgetSnapshot::defaultsKey);
    ASSERT_TRUE(text);
    const auto snapshot = sitemere::WidgetSnapshot::decode(text->toUtf8());
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(snapshot.value().placesVisited, 1);
}

// Each publish read the shared file whole, on the publisher's thread, and
// the memory held rose by gigabytes with a huge one. Such a file was not
// written here: it is neither read nor replaced, and no reload is asked for.
TEST_F(AppTest, APublishNeitherReadsNorReplacesAHugeSharedFile) {
    const auto shared = platform::defaults::SharedSuite::open(testGroup);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shared->filePath()).absolutePath()));
    ASSERT_TRUE(testsupport::makeOddFile(testsupport::OddFile::huge, shared->filePath()));
    addVisit("z1", sitemere::Date::fromSecondsSinceReference(700000000));
    model->reload(context());

    std::vector<WidgetBridge::Outcome> outcomes;
    const qint64 grown = testsupport::memoryGrownBy([&] {
        for (int publish = 0; publish < 3; ++publish)
            outcomes.push_back(WidgetBridge::publish(*model, testGroup, someNow.addingSeconds(publish)));
    });
    EXPECT_LT(grown, qint64(64) << 20);
    EXPECT_EQ(outcomes, std::vector<WidgetBridge::Outcome>(3, WidgetBridge::Outcome::writeFailed));
    EXPECT_EQ(QFileInfo(shared->filePath()).size(), qint64(2) << 30);
    EXPECT_FALSE(QFile::exists(shared->stampFilePath()));
}

TEST_F(AppTest, TheLatestPlaceIsThatOfTheNewestVisit) {
    const auto lastYear = sitemere::Date::fromSecondsSinceReference(700000000);
    const auto earlier = sitemere::Date::fromSecondsSinceReference(600000000);

    model->reload(context());
    EXPECT_FALSE(WidgetBridge::latestPlaceName(model->records(), model->catalog())) << "no visits";

    // A dated visit sorts before an undated one logged today, so z1's
    // candidate is last year's date; z2's newer date wins.
    addVisit("z1", lastYear);
    addVisit("z1", std::nullopt);
    addVisit("z2", lastYear.addingSeconds(60));
    model->reload(context());
    EXPECT_EQ(WidgetBridge::latestPlaceName(model->records(), model->catalog()), QStringLiteral("San Diego Zoo"));

    // A newest visit to a place the catalog does not know names no place.
    addVisit("gone", lastYear.addingSeconds(3600));
    addVisit("z2", earlier);
    model->reload(context());
    EXPECT_FALSE(WidgetBridge::latestPlaceName(model->records(), model->catalog()));
}
