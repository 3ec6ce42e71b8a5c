// The records move from the folder they were kept in before into the application group's folder: by rename, whole, or not at all.
#include "Wayvista/app/StoreLocation.h"
#include "Wayvista/app/Application.h"
#include "Wayvista/root/NoticeBar.h"
#include "records/PlaceRecords.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/support/FolderFiles.h"
#include "tests/support/ProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using apptest::AppTest;
using wayvista::storeOptionsMovingFormerRecords;

namespace {

const QString group = QStringLiteral("Wayvista");
const QString former = QStringLiteral("group.former.wayvista");

ino_t inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps one place record in the store the options open.
void keepOnePlaceRecord(const records::ContainerOptions& options) {
    auto opened = records::openModelContainer(options);
    ASSERT_TRUE(opened.container);
    records::PlaceRecord record(QStringLiteral("z1"));
    ASSERT_TRUE(opened.container->mainContext().insert(record));
    ASSERT_TRUE(opened.container->mainContext().save());
}

// Place records in the store the options open.
int placeRecords(const records::ContainerOptions& options) {
    auto opened = records::openModelContainer(options);
    if (!opened.container || opened.report.attempt != 1)
        return -1;
    const auto count = opened.container->mainContext().fetchCount(records::PlaceRecord::entityName);
    return count ? *count : -1;
}

} // namespace

TEST(StoreLocation, FormerRecordsMoveByRenameOrStayWhereTheyAre) {
    struct Case {
        const char* name;
        std::function<void(const QDir& data)> prepare;
        bool moves;
    };
    const Case cases[] = {
        {"no group folder yet", [](const QDir&) {}, true},
        // A per-user install of the program shares the folder.
        {"beside a per-user install",
         [](const QDir& data) {
             write(data.filePath("Wayvista/versions/1.0.0/bin/Wayvista"), "program");
             ASSERT_TRUE(QFile::link("versions/1.0.0", data.filePath("Wayvista/current")));
         },
         true},
        // Open, or left by a crash: SQLite's files lie beside the store.
        {"store not closed", [](const QDir& data) { write(data.filePath(former + "/Wayvista.store-wal"), "wal"); },
         false},
        // Every rename fails: the group's name is taken by a file.
        {"renames fail", [](const QDir& data) { write(data.filePath("Wayvista"), "not a folder"); }, false},
    };
    for (const Case& start : cases) {
        SCOPED_TRACE(start.name);
        QTemporaryDir home;
        const QDir data(home.filePath("data"));
        records::ContainerOptions before{former, data.path(), false};
        ASSERT_NO_FATAL_FAILURE(keepOnePlaceRecord(before));
        write(data.filePath(former + "/shared-defaults.json"), "{}");
        start.prepare(data);
        const QString oldStore = data.filePath(former + "/Wayvista.store");
        const ino_t storeInode = inode(oldStore);
        const QStringList oldFiles = QDir(data.filePath(former)).entryList(QDir::Files);

        const records::ContainerOptions options = storeOptionsMovingFormerRecords(group, former, data.path());
        if (start.moves) {
            EXPECT_EQ(options.appGroup, group);
            EXPECT_FALSE(QFileInfo::exists(data.filePath(former)));
            // The same file, renamed: never a copy.
            EXPECT_EQ(inode(data.filePath("Wayvista/Wayvista.store")), storeInode);
            EXPECT_TRUE(QFileInfo::exists(data.filePath("Wayvista/shared-defaults.json")));
        } else {
            EXPECT_EQ(options.appGroup, former);
            EXPECT_EQ(inode(oldStore), storeInode);
            EXPECT_EQ(QDir(data.filePath(former)).entryList(QDir::Files), oldFiles);
        }
        if (QFileInfo::exists(data.filePath("Wayvista/current"))) {
            EXPECT_EQ(QFileInfo(data.filePath("Wayvista/current/bin/Wayvista")).size(), 7);
        }
        if (!QFileInfo::exists(data.filePath(former + "/Wayvista.store-wal"))) {
            EXPECT_EQ(placeRecords(options), 1);
        }
    }
}

TEST(StoreLocation, AStoreAlreadyInTheGroupFolderWinsAndTheFormerOneIsLeftAlone) {
    QTemporaryDir home;
    const QDir data(home.filePath("data"));
    write(data.filePath(former + "/Wayvista.store"), "former");
    write(data.filePath("Wayvista/Wayvista.store"), "current");
    EXPECT_EQ(storeOptionsMovingFormerRecords(group, former, data.path()).appGroup, group);
    QFile kept(data.filePath(former + "/Wayvista.store"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "former");
}

// A folder of its own beside the earlier records: the window says where they
// are, and its button has the next start set the store it shows aside (by
// renaming, nothing deleted) and move the earlier records in.
TEST_F(AppTest, EarlierRecordsLeftBesideAStoreOfItsOwnAreOfferedAndTakenAtTheNextStart) {
    const QDir data(dataHome());
    records::ContainerOptions before{former, data.path(), false};
    ASSERT_NO_FATAL_FAILURE(keepOnePlaceRecord(before));
    const ino_t formerInode = inode(data.filePath(former + "/Wayvista.store"));
    // The group's own store is open: it stays where it is this time.
    EXPECT_EQ(storeOptionsMovingFormerRecords(apptest::testGroup, former, data.path()).appGroup, apptest::testGroup);

    auto window = openWindow(storeReport);
    wayvista::offerEarlierRecords(*window, apptest::testGroup, former, data.path());
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("earlierRecordsNotice"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_TRUE(bar->text().contains(data.filePath(former))) << bar->text().toStdString();
    auto* use = bar->findChild<QPushButton*>(QStringLiteral("useEarlierRecords"));
    ASSERT_TRUE(use);
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(bar->text(), wayvista::NoticeBar::earlierRecordsAskedNotice());
    EXPECT_FALSE(use->isVisible());
    window.reset();

    // While the group's store is still open nothing is renamed; the bar
    // then says the records wait for the next start.
    EXPECT_EQ(storeOptionsMovingFormerRecords(apptest::testGroup, former, data.path()).appGroup, apptest::testGroup);
    EXPECT_EQ(inode(data.filePath(former + "/Wayvista.store")), formerInode);
    window = openWindow(storeReport);
    wayvista::offerEarlierRecords(*window, apptest::testGroup, former, data.path());
    bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("earlierRecordsNotice"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), wayvista::NoticeBar::earlierRecordsAskedNotice());
    EXPECT_FALSE(bar->findChild<QPushButton*>(QStringLiteral("useEarlierRecords")));
    window.reset();
    model.reset();
    container.reset();

    const records::ContainerOptions options = storeOptionsMovingFormerRecords(apptest::testGroup, former, data.path());
    EXPECT_EQ(options.appGroup, apptest::testGroup);
    EXPECT_EQ(inode(data.filePath(apptest::testGroup + "/Wayvista.store")), formerInode);
    EXPECT_EQ(placeRecords(options), 1);
    const QStringList aside =
        QDir(data.filePath(apptest::testGroup)).entryList({QStringLiteral("Wayvista.store.set-aside-*")});
    EXPECT_EQ(aside.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(data.filePath(apptest::testGroup + "/use-earlier-records")));
    EXPECT_FALSE(wayvista::earlierRecords(apptest::testGroup, former, data.path()));
}

// The real program on records in a folder that cannot be written: it starts,
// shows them, and leaves every file in that folder as it was.
TEST(StoreLocation, TheProgramOnAStoreInAFolderThatCannotBeWrittenChangesNothingThere) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    QTemporaryDir home;
    const QString dataHome = QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME"));
    keepOnePlaceRecord({group, dataHome, false});
    const QString folder = QDir(dataHome).filePath(group);
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto before = testsupport::filesIn(folder);

    const QProcessEnvironment environment = testsupport::programEnvironment(home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    const QString shot = QDir(home.path()).filePath(QStringLiteral("shot.png"));
    program.start(QStringLiteral(WAYVISTA_PROGRAM),
                  {QStringLiteral("--screenshot"), shot, QStringLiteral("--screenshot-delay"), QStringLiteral("1500")});
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(shot));

    EXPECT_EQ(testsupport::filesIn(folder), before);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
