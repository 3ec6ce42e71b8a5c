// The photo scan model over real folders: phases, progress, the one scan at
// a time rule, and what happens to reports of a scan that was stopped.
#include "Wayvista/photos/PhotoScan.h"
#include "tests/Wayvista/photos/PhotoScanFixture.h"
#include "tests/support/FullDescriptorTable.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace wayvista;
using namespace photoscantest;
using namespace std::chrono_literals;
using Kind = PhotoScanPhase::Kind;

namespace {

// Every phase a model passes through.
struct PhaseLog {
    explicit PhaseLog(PhotoScan& scan) {
        // The scan is the context object, so the connection ends with it and the log is filled on
        // the scan's thread. The lambda holds this, so a log must stay where it was built once
        // connected.
        QObject::connect(&scan, &PhotoScan::phaseChanged, &scan, [this, &scan] { phases.push_back(scan.phase()); });
    }
    // Keeps the order of arrival and leaves out asking and done, whose progress field would only
    // blur the sequence.
    std::vector<double> progress() const {
        std::vector<double> values;
        for (const PhotoScanPhase& phase : phases)
            if (phase.kind == Kind::reading)
                values.push_back(phase.progress);
        return values;
    }
    std::vector<PhotoScanPhase> phases;
};

bool waitForPhase(const PhotoScan& scan, Kind kind, int ms = 10000) {
    // qWaitFor() runs the event loop while it polls, which is what lets the worker's reports reach
    // the scan. A phase that comes and goes between two polls can be missed, so wait for one that
    // lasts, such as done or denied. The result is false once ms milliseconds have passed.
    return QTest::qWaitFor([&] { return scan.phase().kind == kind; }, ms);
}

// A reader that can hang on every file until released, like a file on a
// network share that stopped answering. Its switches are shared with the
// worker, which may outlive the test by a file or two.
struct StuckReader {
    // The test sets released to let reads go on, and the worker sets reached when it enters one.
    // Both are atomic because two threads use them at once.
    struct Switches {
        std::atomic<bool> released{false};
        std::atomic<bool> reached{false};
    };
    std::shared_ptr<Switches> switches = std::make_shared<Switches>();
    // These references point into the shared block, so switches has to be declared, and thereby
    // initialised, before them.
    std::atomic<bool>& released = switches->released;
    std::atomic<bool>& reached = switches->reached;

    photoscan::Sources sources() const {
        photoscan::Sources sources = photoscan::Sources::standard();
        // The lambda captures the shared pointer and not this, so a worker that is still waiting
        // keeps the switches alive after the StuckReader is gone. It reports reached first, then
        // polls every 5 ms, and in the end reads the real item.
        sources.readItem = [switches = switches](const platform::photos::PhotoLibrary& library, std::size_t index) {
            switches->reached = true;
            while (!switches->released)
                QThread::msleep(5);
            return library.item(index);
        };
        return sources;
    }
};

TEST(PhotoScanTest, AFolderFullOfTrapsScansToDoneWithOnePhotoReadAndOneThatCouldNotBe) {
    PicturesFolder pictures;
    pictures.fillWithTraps();
    PhotoScan scan;
    PhaseLog log(scan);
    scan.start({londonZoo()}, pictures.folders());
    // start() sets asking before it returns, so this holds without a turn of the event loop.
    EXPECT_EQ(scan.phase().kind, Kind::asking);
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_EQ(scan.result().photosRead, 1);
    EXPECT_EQ(scan.result().photosWithLocation, 1);
    // No folder is skipped, and the one photo is the truncated JPEG. The FIFO, the dot-folder and
    // the symlink loop must appear neither as read nor as skipped.
    EXPECT_EQ(scan.skipped(), (PhotoScanSkips{0, {}, 1, pictures.path()}));
    ASSERT_EQ(scan.result().places.size(), 1u);
    EXPECT_EQ(scan.result().places[0].id(), QStringLiteral("london-zoo"));
    // The photo says 14:30 at +01:00, which is 13:30 UTC. The offset has to be applied before the
    // date is made.
    EXPECT_EQ(scan.result().places[0].firstSeen,
              sitemere::Date::fromDateTime(QDateTime(QDate(2024, 6, 1), QTime(13, 30), Qt::UTC)));
    EXPECT_FALSE(scan.limited());
    EXPECT_FALSE(scan.isRunning());
    EXPECT_EQ(log.phases.front().kind, Kind::asking);
}

TEST(PhotoScanTest, ProgressFillsToSixTenthsWhileReadingThenTheMatcherTakesItToOne) {
    PicturesFolder pictures;
    pictures.fillWithCopies(1200);
    photoscan::Sources withoutAtlas = photoscan::Sources::standard();
    // A scan without region outlines still has to match places and end in done.
    withoutAtlas.loadAtlas = [] { return std::nullopt; };
    PhotoScan scan(PhotoScan::Options{withoutAtlas, 2000ms});
    PhaseLog log(scan);
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done, 30000));
    const std::vector<double> progress = log.progress();
    ASSERT_GE(progress.size(), 4u);
    // Reading has the first 0.6 of the bar. Of 1200 photos, 500 read give 500 / 1200 * 0.6 = 0.25,
    // 1000 give 0.5 and all of them 0.6. Later values belong to the matcher and may rise to 1 but
    // never fall back.
    EXPECT_EQ(std::vector<double>(progress.begin(), progress.begin() + 4), (std::vector<double>{0, 0.25, 0.5, 0.6}));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 1.0);
    EXPECT_EQ(scan.result().photosRead, 1200);
}

TEST(PhotoScanTest, TheOutlinesPreparedBeforeAScanAreTheOnesItMatchesAgainst) {
    PicturesFolder pictures;
    pictures.write(QStringLiteral("zoo.jpg"), atTheZoo);
    // Shared with the lambda, so that the counter exists for as long as any load may still run,
    // and atomic because loads need not run on the test's thread.
    auto loads = std::make_shared<std::atomic<int>>(0);
    photoscan::Sources sources = photoscan::Sources::standard();
    sources.loadAtlas = [loads]() -> std::optional<sitemere::RegionAtlas> {
        ++*loads;
        return std::nullopt;
    };
    PhotoScan scan(PhotoScan::Options{sources, 2000ms});
    scan.prepare();
    // A repeated prepare() must not begin a second load. The count after the scan shows that
    // neither this call nor start() did.
    scan.prepare();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads->load() == 1; }, 5000));
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    // The prepared load returned no atlas, and the scan still did not try again: a finished load
    // without a result counts as prepared too.
    EXPECT_EQ(loads->load(), 1);
    EXPECT_EQ(scan.result().places.size(), 1u);
    // The next scan loads its own.
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_EQ(loads->load(), 2);
}

TEST(PhotoScanTest, AnEmptyOrMissingLibrary) {
    PicturesFolder empty;
    QDir().mkpath(empty.path());
    PhotoScan scan;
    scan.start({londonZoo()}, empty.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_EQ(scan.result().photosRead, 0);
    EXPECT_TRUE(scan.result().places.empty());

    // Nothing creates this Pictures folder, as path() merely names it. A missing main folder ends
    // in denied, whereas the empty one above ends in done.
    PicturesFolder missing;
    PhotoScan denied;
    denied.start({londonZoo()}, missing.folders());
    ASSERT_TRUE(waitForPhase(denied, Kind::denied));
    EXPECT_FALSE(denied.isRunning());
    // A later start asks again.
    denied.start({londonZoo()}, missing.folders());
    EXPECT_EQ(denied.phase().kind, Kind::asking);
    ASSERT_TRUE(waitForPhase(denied, Kind::denied));
}

TEST(PhotoScanTest, AnotherWindowsStartStopsThisScanWithANoteAndNeverWaitsForeverBehindIt) {
    PicturesFolder pictures;
    pictures.fillWithTraps();
    StuckReader stuck;
    PhotoScan first(PhotoScan::Options{stuck.sources(), 100ms});
    first.start({londonZoo()}, pictures.folders());
    // The worker must be inside a read before the other starts are made, so that they meet a scan
    // that is really under way and stuck.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stuck.reached.load(); }, 5000));
    // A second start in the same window changes nothing.
    first.start({londonZoo()}, pictures.folders());
    EXPECT_TRUE(first.isRunning());

    // This scan has an ordinary reader, so only the first one hangs.
    PhotoScan second(PhotoScan::Options{photoscan::Sources::standard(), 100ms});
    second.start({londonZoo()}, pictures.folders());
    // No events are processed in between: second.start() itself has to put the first scan back to
    // intro and give it the note.
    EXPECT_EQ(first.phase().kind, Kind::intro);
    EXPECT_EQ(first.stoppedNote(), PhotoScan::stoppedByAnotherWindow);
    EXPECT_EQ(second.phase().kind, Kind::asking);
    // The first scan is still stuck on its file, yet the second one finishes.
    ASSERT_TRUE(waitForPhase(second, Kind::done));
    EXPECT_EQ(second.result().photosWithLocation, 1);

    // Whatever the stuck scan still says reaches nobody.
    PhaseLog log(first);
    // The order matters. The reader is released, the pool finishes so that the worker's last
    // reports have been posted, and processEvents() then delivers whatever is queued. Without that
    // last step an empty log would prove nothing.
    stuck.released = true;
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)); // the stuck scan ends
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.phases.empty());
    EXPECT_EQ(first.result().photosRead, 0);

    // The note goes with the next start there.
    first.start({londonZoo()}, pictures.folders());
    EXPECT_EQ(first.stoppedNote(), std::nullopt);
    // released is still true, so this scan runs through with the same reader.
    ASSERT_TRUE(waitForPhase(first, Kind::done));
}

TEST(PhotoScanTest, ClosingTheScreenStopsTheScanWithoutANoteAndKeepsThePreviousResult) {
    PicturesFolder pictures;
    pictures.fillWithTraps();
    StuckReader stuck;
    PhotoScan scan(PhotoScan::Options{stuck.sources(), 100ms});
    // Released from the outset, so that the first scan completes and leaves a result of one photo
    // to be kept.
    stuck.released = true;
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    // Both switches go back before the second scan: released so that its read hangs, and reached
    // so that the wait below is not satisfied by a read of the first scan.
    stuck.released = false;
    stuck.reached = false;
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stuck.reached.load(); }, 5000));
    scan.cancel();
    EXPECT_EQ(scan.phase().kind, Kind::intro);
    EXPECT_EQ(scan.stoppedNote(), std::nullopt);
    stuck.released = true;
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)); // the cancelled scan ends
    QCoreApplication::processEvents();
    EXPECT_EQ(scan.phase().kind, Kind::intro);
    // This is still the first scan's count. The cancelled scan went on after its release, but its
    // outcome must not replace the result.
    EXPECT_EQ(scan.result().photosRead, 1);
}

TEST(PhotoScanTest, AnUnopenableAddedFolderLimitsTheScan) {
    PicturesFolder pictures;
    pictures.fillWithTraps();
    PhotoScan scan;
    platform::photos::LibraryFolders folders = pictures.folders();
    // A sibling of the Pictures folder that does not exist. Unlike a missing main folder it does
    // not end in denied: the main folder is still read, and the added one is counted and named
    // among the skips.
    folders.added = {pictures.path() + QStringLiteral("-gone")};
    scan.start({londonZoo()}, folders);
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_TRUE(scan.limited());
    EXPECT_EQ(scan.result().photosWithLocation, 1);
    EXPECT_EQ(scan.skipped().folders, 1);
    EXPECT_EQ(scan.skipped().firstFolder, folders.added.front());
}

TEST(PhotoScanTest, APhotoThatFailsToBeReadIsNotCountedAsReadAndItsFolderIsNamed) {
    PicturesFolder pictures;
    pictures.write(QStringLiteral("zoo.jpg"), atTheZoo);
    pictures.writeFailingPhoto(QStringLiteral("Trips/broken.jpg"));
    PhotoScan scan;
    QSignalSpy skippedChanged(&scan, &PhotoScan::skippedChanged);
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_EQ(scan.result().photosRead, 1);
    EXPECT_EQ(scan.result().photosWithLocation, 1);
    EXPECT_EQ(scan.result().places.size(), 1u);
    EXPECT_EQ(scan.skipped(), (PhotoScanSkips{0, {}, 1, pictures.path() + QStringLiteral("/Trips")}));
    // The skips were empty before the start, so the one signal stands for the change to the
    // figures above.
    EXPECT_EQ(skippedChanged.count(), 1);
    // An unreadable photo does not make a scan limited, whereas the unopenable folder in the test
    // before does.
    EXPECT_FALSE(scan.limited());
}

TEST(PhotoScanTest, PhotosWithoutReadPermissionAreNotCountedAsRead) {
    PicturesFolder pictures;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        pictures.write(QLatin1String(name), atTheZoo);
        // Mode 0 takes the read right from the owner as well, who is the user running the test.
        ASSERT_EQ(::chmod(QFile::encodeName(pictures.path() + QLatin1Char('/') + QLatin1String(name)).constData(), 0),
                  0);
    }
    // Root may read a file whatever its mode, and the zero expected below would not hold then.
    // Asking access() about the file itself covers other privileged users too.
    if (::access(QFile::encodeName(pictures.path() + QStringLiteral("/a.jpg")).constData(), R_OK) == 0)
        GTEST_SKIP() << "this user may read any file";
    PhotoScan scan;
    scan.start({londonZoo()}, pictures.folders());
    ASSERT_TRUE(waitForPhase(scan, Kind::done));
    EXPECT_EQ(scan.result().photosRead, 0);
    EXPECT_EQ(scan.result().photosWithLocation, 0);
    EXPECT_EQ(scan.skipped(), (PhotoScanSkips{0, {}, 3, pictures.path()}));
}

// The bytes of a real zoo photo.
QByteArray zooPhotoBytes() {
    // writeJpeg() writes to a path, so the photo takes a detour through a folder that is gone when
    // the function returns. An empty array means that writing or reading failed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zoo.jpg"));
    if (!phototestdata::writeJpeg(file, atTheZoo))
        return {};
    QFile photo(file);
    return photo.open(QIODevice::ReadOnly) ? photo.readAll() : QByteArray();
}

struct NotAPictureCase {
    const char* name;
    // A plain function pointer, so the lambdas that fill it must not capture anything.
    QByteArray (*bytes)(); // of a file named .jpg, made once the test runs
};

// GoogleTest finds this through the argument's namespace and then shows the case's name instead of
// the struct's raw bytes.
void PrintTo(const NotAPictureCase& c, std::ostream* out) {
    *out << c.name;
}

class NotAPictureTest : public ::testing::TestWithParam<NotAPictureCase> {};

TEST_P(NotAPictureTest, CountsAsAPhotoThatCouldNotBeReadAndNamesItsFolder) {
    PicturesFolder pictures;
    pictures.write(QStringLiteral("zoo.jpg"), atTheZoo);
    pictures.write(QStringLiteral("zoo-again.jpg"), atTheZoo);
    pictures.writeBytes(QStringLiteral("Trips/odd.jpg"), GetParam().bytes());
    photoscan::Sources sources = photoscan::Sources::standard();
    sources.loadAtlas = [] { return std::nullopt; };
    // run() scans on the calling thread and returns the outcome, so there is no phase to wait for.
    const photoscan::Outcome outcome = photoscan::run(pictures.folders(), {londonZoo()}, sources, {}, {});
    // Two files with the same content count as two photos: the scan counts files, not distinct
    // pictures.
    EXPECT_EQ(outcome.result.photosRead, 2);
    EXPECT_EQ(outcome.result.photosWithLocation, 2);
    EXPECT_EQ(outcome.skipped, (PhotoScanSkips{0, {}, 1, pictures.path() + QStringLiteral("/Trips")}));
}

// The last argument makes the case's name part of the test's name, where GoogleTest accepts
// letters, digits and underscores, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, NotAPictureTest,
                         ::testing::Values(NotAPictureCase{"empty", [] { return QByteArray(); }},
                                           NotAPictureCase{"text", [] { return QByteArray("Not a photo at all.\n"); }},
                                           NotAPictureCase{"jpeg_cut_at_200_bytes",
                                                           [] { return zooPhotoBytes().left(200); }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A full table lets the walk through (it holds one folder open at a time)
// but not the two opens that reading a photo takes.
TEST(PhotoScanWorkerTest, WithTheDescriptorTableFullNoPhotoCountsAsRead) {
    if (!testsupport::FullDescriptorTable::fitsThisBuild)
        GTEST_SKIP() << "the sanitizers need descriptors of their own";
    PicturesFolder pictures;
    pictures.fillWithCopies(5);
    photoscan::Sources sources = photoscan::Sources::standard();
    // Copied before readItem is replaced, so that the wrapper calls the standard reader and not
    // itself.
    const auto read = sources.readItem;
    sources.readItem = [read](const platform::photos::PhotoLibrary& library, std::size_t index) {
        // The table is full just for the reading of one photo. It is freed when this object goes
        // out of scope, after the read has returned.
        const testsupport::FullDescriptorTable full(1);
        return read(library, index);
    };
    sources.loadAtlas = [] { return std::nullopt; };
    // On this thread, so that nothing else opens files while the table is full.
    const photoscan::Outcome outcome = photoscan::run(pictures.folders(), {londonZoo()}, sources, {}, {});
    // The walk itself worked, so the scan counts as authorized and not cancelled. The shortage
    // shows only in the five skipped photos.
    EXPECT_EQ(outcome.authorization, platform::photos::Authorization::authorized);
    EXPECT_FALSE(outcome.result.cancelled);
    EXPECT_EQ(outcome.result.photosRead, 0);
    EXPECT_TRUE(outcome.result.places.empty());
    EXPECT_EQ(outcome.skipped, (PhotoScanSkips{0, {}, 5, pictures.path()}));
}

TEST(PhotoScanPhaseTest, ReadingPhasesCompareByProgressAndNaNEqualsNothing) {
    EXPECT_EQ(PhotoScanPhase::reading(0.5), PhotoScanPhase::reading(0.5));
    EXPECT_NE(PhotoScanPhase::reading(0.5), PhotoScanPhase::reading(0.6));
    // Progress is compared as a double, and NaN is not equal even to itself, so two phases built
    // alike can still differ.
    EXPECT_NE(PhotoScanPhase::reading(std::nan("")), PhotoScanPhase::reading(std::nan("")));
    EXPECT_EQ(PhotoScanPhase{Kind::done}, PhotoScanPhase{Kind::done});
    EXPECT_NE(PhotoScanPhase{Kind::done}, PhotoScanPhase{Kind::intro});
}

} // namespace
