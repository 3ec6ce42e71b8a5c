/*
 * Checks how the store of records is opened, and what a program gets when it cannot be opened as
 * asked. openModelContainer makes its attempts in turn and reports which one succeeded and why
 * earlier ones failed. The tests bring the failures about through options, damaged bytes and file
 * modes, then compare the report, the records and the bytes on disk. Most work in the fixture's
 * temporary home, where the group group.test leads to storePath(). The shared container belongs to
 * the whole process and takes its options before its first use.
 */
#include "StoreTestSupport.h"

#include "records/Fetch.h"
#include "records/PlaceRecords.h"
#include "records/SharedModelContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace records;
using Kind = platform::store::StoreError::Kind;

namespace {

class ContainerTest : public storetest::TempHomeTest {};

// The order is kept, so a comparison also checks which attempt failed for which reason.
std::vector<Kind> failureKinds(const ContainerReport& report) {
    std::vector<Kind> kinds;
    for (const auto& failure : report.failures)
        kinds.push_back(failure.error.kind);
    return kinds;
}

} // namespace

TEST_F(ContainerTest, OpensTheStoreInTheGroupsFolder) {
    // The third option asks for sync, which the next test shows is refused; opening at the first
    // attempt therefore also means hasCloudKitEntitlement() is false here.
    const auto opened = openModelContainer({QStringLiteral("group.test"), QString(), hasCloudKitEntitlement()});
    ASSERT_TRUE(opened.container);
    EXPECT_EQ(opened.report.attempt, 1);
    EXPECT_TRUE(opened.report.failures.empty());
    EXPECT_EQ(QFileInfo(opened.report.storePath), QFileInfo(storePath()));
    EXPECT_TRUE(QFileInfo::exists(storePath()));
}

TEST_F(ContainerTest, FallsBackAndSaysWhy) {
    struct Case {
        const char* name;
        ContainerOptions options;
        bool damageStoreFirst;
        int attempt;
        std::vector<Kind> failures;
    };
    const QString group = QStringLiteral("group.test");
    // No group, a bad group and a damaged file defeat both the first and the second attempt, so
    // the third one opens and two reasons are reported. Sync stops only the first, so the second
    // opens and one reason remains.
    const std::vector<Case> cases{
        {"no group", {QString(), QString(), false}, false, 3, {Kind::invalidArgument, Kind::invalidArgument}},
        {"a group that leaves the folder",
         {QStringLiteral("../x"), QString(), false},
         false,
         3,
         {Kind::invalidArgument, Kind::invalidArgument}},
        {"sync asked for", {group, QString(), true}, false, 2, {Kind::unsupported}},
        {"a damaged file", {group, QString(), false}, true, 3, {Kind::corrupt, Kind::corrupt}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QByteArray before;
        if (test.damageStoreFirst) {
            QFile::remove(storePath());
            QFile file(storePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // One repeated byte has none of the header a SQLite file begins with, so the store is
            // found corrupt rather than empty.
            file.write(QByteArray(8192, '\x17'));
            file.close();
            before = storetest::fileBytes(storePath());
        }
        const auto opened = openModelContainer(test.options);
        ASSERT_TRUE(opened.container);
        EXPECT_EQ(opened.report.attempt, test.attempt);
        EXPECT_EQ(failureKinds(opened.report), test.failures);
        // Each failure gets a line, with newlines only between them: two failures give 1 newline
        // and one gives 0.
        EXPECT_EQ(opened.report.describe().count(QLatin1Char('\n')), qsizetype(test.failures.size()) - 1);
        if (test.damageStoreFirst) {
            EXPECT_EQ(storetest::fileBytes(storePath()), before);
        }
        // Whatever opened takes records.
        auto& context = opened.container->mainContext();
        context.insert(PlaceRecord(QStringLiteral("p")));
        EXPECT_TRUE(context.save());
    }
}

TEST_F(ContainerTest, TheSharedContainerIsMadeOnce) {
    configureSharedModelContainer({QStringLiteral("group.test"), QString(), hasCloudKitEntitlement()});
    // The first call makes the container from the options set so far, for the whole process; had
    // the later options without a group counted, the report would say attempt 3.
    platform::store::Container& first = sharedModelContainer();
    configureSharedModelContainer({QString(), QString(), false}); // too late: ignored
    EXPECT_EQ(&sharedModelContainer(), &first);
    EXPECT_EQ(sharedModelContainerReport().attempt, 1);
    EXPECT_TRUE(QFileInfo::exists(storePath()));
}

// Without a usable HOME (unset, relative, or the root itself) the store goes
// under the account's own home, never under the root of the file system
// where it would look as if every record were gone.
TEST_F(ContainerTest, WithoutAUsableHomeTheStoreIsInTheAccountsHome) {
    const passwd* account = ::getpwuid(::geteuid());
    if (!account || !account->pw_dir || account->pw_dir[0] != '/' || account->pw_dir[1] == 0)
        GTEST_SKIP() << "this account has no home folder";
    // getpwuid() returns storage that a later call may overwrite, so the folder is copied before
    // the code under test can look it up too. cleanPath() drops a closing slash that would double
    // in the path expected below.
    const QString home = QDir::cleanPath(QFile::decodeName(account->pw_dir));
    const QByteArray savedHome = qgetenv("HOME");
    // XDG_DATA_HOME takes precedence over HOME and would hide what is tested.
    qunsetenv("XDG_DATA_HOME");
    for (const char* value : {static_cast<const char*>(nullptr), "relative/home", "/"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        const auto path = storeFilePath({QStringLiteral("group.test"), QString(), false});
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, home + QStringLiteral("/.local/share/group.test/Wayvista.store"));
    }
    qputenv("HOME", savedHome);
}

// Records kept by an earlier version in a folder open to everyone are made
// the owner's alone when the store opens: the group's folder is the
// program's own. The data folder around it is the user's and stays as it is.
TEST_F(ContainerTest, TheGroupsFolderIsTightenedWhenTheStoreOpens) {
    const QString group = QFileInfo(storePath()).absolutePath();
    const QString data = QFileInfo(group).absolutePath();
    ASSERT_TRUE(QDir().mkpath(group));
    // What mkpath() gives depends on the umask, so both modes are set outright.
    for (const QString& folder : {data, group}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    const auto opened = openModelContainer({QStringLiteral("group.test"), QString(), false});
    ASSERT_EQ(opened.report.attempt, 1);
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        // The mask drops the file type and keeps the permissions, 040700 becoming 0700; a failed
        // stat gives 0, which matches neither expected mode.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    EXPECT_EQ(modeOf(group), 0700u);
    EXPECT_EQ(modeOf(data), 0755u);
}

namespace {

// Every file in `folder` with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    // Hidden and special files count too, so a file that reading leaves behind shows up as a
    // difference.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = storetest::fileBytes(QDir(folder).filePath(name));
    return files;
}

} // namespace

// A store that cannot be written is read: its records are there, every save
// is refused, and not a byte in its folder changes. Its records may still be
// partly in the log of a program that did not close it.
TEST_F(ContainerTest, AStoreThatCannotBeWrittenIsReadAndLeftAsItIs) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const QString group = QStringLiteral("group.test");
    const QString folder = QFileInfo(storePath()).absolutePath();
    const struct {
        const char* what;
        bool leftOpen; // copied while a program had it open, log and all
        mode_t folderMode;
        mode_t fileMode;
    } cases[] = {
        {"a folder that cannot be written", false, 0500, 0600},
        {"a store file that cannot be written", false, 0700, 0400},
        {"a folder that cannot be written, with a log", true, 0500, 0600},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // A folder of mode 0500 from the case before would not let its files be removed, hence the
        // chmod first.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString made = path(QStringLiteral("made/Wayvista.store"));
        QDir(path(QStringLiteral("made"))).removeRecursively();
        const auto copyOver = [&] {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                if (QFile::exists(made + QLatin1String(suffix))) {
                    ASSERT_TRUE(QFile::copy(made + QLatin1String(suffix), storePath() + QLatin1String(suffix)));
                }
            }
        };
        {
            auto writer = open(made);
            ASSERT_TRUE(writer);
            for (const char* id : {"a", "b", "c"})
                writer->mainContext().insert(PlaceRecord(QString::fromLatin1(id)));
            ASSERT_TRUE(writer->mainContext().save());
            if (test.leftOpen) {
                // The copy is taken while the writer is open, because SQLite folds the log into
                // the main file and removes it on closing. An empty log would make this case the
                // same as the one without.
                ASSERT_GT(QFileInfo(made + QStringLiteral("-wal")).size(), 0);
                copyOver();
            }
        }
        if (!test.leftOpen)
            copyOver();
        // The modes come after the copying, since a 0500 folder takes no new files.
        ASSERT_EQ(::chmod(QFile::encodeName(storePath()).constData(), test.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), test.folderMode), 0);
        const auto before = filesIn(folder);

        {
            const auto opened = openModelContainer({group, QString(), false});
            ASSERT_TRUE(opened.container);
            EXPECT_EQ(opened.report.attempt, 2);
            EXPECT_TRUE(opened.report.readOnly);
            EXPECT_FALSE(opened.report.inMemory());
            EXPECT_TRUE(opened.report.whyReadOnly.contains(QStringLiteral("cannot be written")))
                << opened.report.whyReadOnly.toStdString();
            auto& context = opened.container->mainContext();
            const auto stored = fetch<PlaceRecord>(context);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->size(), 3u);
            // Read again on other threads, as the first load does.
            const auto fresh = opened.container->makeContext();
            const auto again = fetch<PlaceRecord>(*fresh);
            ASSERT_TRUE(again);
            EXPECT_EQ(again->size(), 3u);

            context.insert(PlaceRecord(QStringLiteral("d")));
            const auto saved = context.save();
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().kind, Kind::unwritable);
        }
        // The container is closed by now, so a write on closing would show as well, and so would a
        // file added or removed.
        EXPECT_EQ(filesIn(folder), before);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}
