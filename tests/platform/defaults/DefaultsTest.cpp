#include "platform/defaults/SharedSuite.h"
#include "platform/defaults/Suite.h"
#include "platform/defaults/XdgPaths.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

using platform::defaults::SharedSuite;
using platform::defaults::Suite;

namespace {

// Points the XDG folders at a fresh temporary folder for one test.
class DefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static mode_t modeOf(const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
    QByteArray m_savedData;
};

TEST_F(DefaultsTest, ALockFileThatCannotBeWrittenIsNotCalledLocked) {
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set("look", QStringLiteral("night")));
    // No file of this process may grow by a byte, as when the disk is full.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const auto written = suite.set("look", QStringLiteral("day"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.contains("locked")) << written.error.toStdString();
    EXPECT_TRUE(written.error.startsWith("Cannot write ")) << written.error.toStdString();
    EXPECT_EQ(suite.stringValue("look"), QStringLiteral("night"));
}

TEST_F(DefaultsTest, StandardSuiteLivesUnderConfigHomeAndSurvivesReopening) {
    Suite suite = Suite::standard();
    EXPECT_EQ(suite.filePath(), m_dir.path() + "/config/Wayvista/defaults.json");
    EXPECT_FALSE(suite.value("look"));

    ASSERT_TRUE(suite.set("look", QStringLiteral("night")));
    ASSERT_TRUE(suite.set("spin", false));

    const Suite reopened = Suite::standard();
    EXPECT_EQ(reopened.stringValue("look"), QStringLiteral("night"));
    EXPECT_EQ(reopened.boolValue("spin"), false);
}

TEST_F(DefaultsTest, ReadsKeepTheStoredType) {
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set("seasonalScenes", QStringLiteral("false")));
    ASSERT_TRUE(suite.set("flag", true));
    ASSERT_TRUE(suite.set("count", 3));
    ASSERT_TRUE(suite.set("ratio", 2.5));
    ASSERT_TRUE(suite.set("nested", QJsonObject{{"a", 1}}));

    // A string is not a Boolean, however it reads.
    EXPECT_FALSE(suite.boolValue("seasonalScenes"));
    EXPECT_EQ(suite.stringValue("seasonalScenes"), QStringLiteral("false"));

    EXPECT_EQ(suite.boolValue("flag"), true);
    EXPECT_FALSE(suite.stringValue("flag"));
    EXPECT_FALSE(suite.doubleValue("flag"));

    EXPECT_EQ(suite.integerValue("count"), 3);
    EXPECT_EQ(suite.doubleValue("ratio"), 2.5);
    EXPECT_FALSE(suite.integerValue("ratio"));
    EXPECT_FALSE(suite.boolValue("count"));

    EXPECT_EQ(suite.objectValue("nested"), (QJsonObject{{"a", 1}}));
    EXPECT_FALSE(suite.stringValue("nested"));
}

TEST_F(DefaultsTest, RemovingAndStoringNullDropTheKey) {
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set("a", 1));
    ASSERT_TRUE(suite.set("b", 2));
    ASSERT_TRUE(suite.remove("a"));
    ASSERT_TRUE(suite.set("b", QJsonValue::Null));
    EXPECT_TRUE(suite.values().isEmpty());
}

TEST_F(DefaultsTest, NonFiniteNumbersAreRefusedAndChangeNothing) {
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set("miles", true));
    const QByteArray before = contents(suite.filePath());

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto written = suite.set("bad", QJsonArray{1, nan});
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_FALSE(suite.set("bad", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(contents(suite.filePath()), before);
}

// A damaged file gives what can still be read of it, is reported once however
// often it is read, and is kept in a numbered copy before each write; no copy
// is ever replaced.
TEST_F(DefaultsTest, DamagedFilesKeepWhatCanBeReadAndEveryCopy) {
    struct Case {
        const char* name;
        QByteArray damaged;
        QJsonObject readable;
    };
    const Case cases[] = {
        {"cut off", "{\"look\": \"day\", trunc", {}},
        {"no object", "[{\"look\": \"day\"}]", {}},
        {"a number Qt cannot hold",
         "{\"look\": \"day\", \"huge\": 1e400, \"tiny\": [-1e-400], \"count\": 3, \"look\": \"dusk\"}",
         {{"look", "dusk"}, {"count", 3}}},
        {"garbage after the object", "{\"look\": \"day\"} x", {}},
        {"not UTF-8", "{\"look\": \"d\xff\", \"count\": 3}", {}},
    };
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set("x", 1)); // makes the folder
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    int copies = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        write(suite.filePath(), test.damaged);
        warnings.clear();
        EXPECT_EQ(suite.values(), test.readable);
        EXPECT_EQ(suite.values(), test.readable);
        EXPECT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();

        ASSERT_TRUE(suite.set("written", true));
        ++copies;
        QJsonObject expected = test.readable;
        expected.insert("written", true);
        EXPECT_EQ(suite.values(), expected);
        EXPECT_EQ(contents(QStringLiteral("%1.unreadable-%2").arg(suite.filePath()).arg(copies)), test.damaged);
    }
    qInstallMessageHandler(previous);
    // Every earlier copy is still there, unchanged.
    EXPECT_EQ(contents(suite.filePath() + ".unreadable-1"), cases[0].damaged);
    EXPECT_EQ(QDir(QFileInfo(suite.filePath()).path()).entryList({"*.unreadable-*"}).size(), copies);
}

TEST_F(DefaultsTest, SharedSuiteLivesInTheGroupFolderAndTouchesItsStamp) {
    auto shared = SharedSuite::open("group.example.wayvista");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->filePath(), m_dir.path() + "/data/group.example.wayvista/shared-defaults.json");
    EXPECT_FALSE(QFile::exists(shared->stampFilePath()));

    ASSERT_TRUE(shared->set("widgetSnapshot.v1", QStringLiteral("{}")));
    const QByteArray firstStamp = contents(shared->stampFilePath());
    EXPECT_FALSE(firstStamp.isEmpty());

    ASSERT_TRUE(shared->notifyChange());
    EXPECT_NE(contents(shared->stampFilePath()), firstStamp);

    const auto reopened = SharedSuite::open("group.example.wayvista");
    EXPECT_EQ(reopened->stringValue("widgetSnapshot.v1"), QStringLiteral("{}"));
}

TEST_F(DefaultsTest, GroupNamesThatAreNotOneFolderOpenNothing) {
    for (const char* group : {"", ".", "..", "a/b", "../escape"})
        EXPECT_FALSE(SharedSuite::open(QString::fromUtf8(group))) << group;
}

TEST_F(DefaultsTest, RelativeXdgFolderFallsBackToHome) {
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_TRUE(Suite::standard().filePath().startsWith(QDir::homePath() + "/.config/"));
}

// A named pipe where a settings file belongs would hold every reader and
// writer until another process opened its other end. It is refused, not
// waited on, and left where it is.
TEST_F(DefaultsTest, ANamedPipeInPlaceOfASettingsFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        QString (*pipe)(const SharedSuite&);
    };
    const Case cases[] = {
        {"the settings", [](const SharedSuite& s) { return s.filePath(); }},
        {"the lock", [](const SharedSuite& s) { return s.filePath() + QStringLiteral(".lock"); }},
        {"the change stamp", [](const SharedSuite& s) { return s.stampFilePath(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto shared = SharedSuite::open(QString::fromLatin1(test.name));
        ASSERT_TRUE(shared);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(shared->filePath()).absolutePath()));
        const QString pipe = test.pipe(*shared);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &before), 0);

        platform::defaults::WriteResult written;
        EXPECT_TRUE(testsupport::endsWithoutWaiting(pipe, [&] {
            shared->value(QStringLiteral("look"));
            written = shared->set(QStringLiteral("look"), QStringLiteral("night"));
        }));
        EXPECT_FALSE(written);
        EXPECT_TRUE(written.error.contains(pipe)) << written.error.toStdString();
        EXPECT_TRUE(written.error.contains(QStringLiteral("not a regular file"))) << written.error.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_TRUE(S_ISFIFO(after.st_mode));
    }
}

// What is kept here is private: the folders made for it are the owner's
// alone, and every file written, first or again, reads and writes for the
// owner alone. A folder that was already there keeps its mode.
TEST_F(DefaultsTest, SettingsFilesAndTheirFoldersAreTheOwnersAlone) {
    const mode_t savedMask = ::umask(022);
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/data"));
    ASSERT_TRUE(QFile::setPermissions(m_dir.path() + "/data", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                                  QFile::ReadOther | QFile::ExeOther));
    auto shared = SharedSuite::open(QStringLiteral("group.example.wayvista"));
    ASSERT_TRUE(shared);
    const bool first = bool(shared->set(QStringLiteral("a"), 1));
    const QString older = m_dir.path() + "/config/older/defaults.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(older).absolutePath()));
    write(older, "{}");
    Suite olderSuite(older);
    const bool rewritten = bool(shared->set(QStringLiteral("a"), 2)) && bool(olderSuite.set(QStringLiteral("a"), 1));
    ::umask(savedMask);
    ASSERT_TRUE(first);
    ASSERT_TRUE(rewritten);

    const struct {
        QString path;
        mode_t mode;
    } expected[] = {
        {m_dir.path() + "/data", 0755},
        {QFileInfo(shared->filePath()).absolutePath(), 0700},
        {shared->filePath(), 0600},
        {shared->stampFilePath(), 0600},
        {older, 0600},
    };
    for (const auto& entry : expected)
        EXPECT_EQ(modeOf(entry.path), entry.mode) << entry.path.toStdString();
}

// Without a usable HOME (unset, relative, or the root itself, as under some
// service managers) the home comes from the password database: the
// fallback folders never end up at the root of the file system.
TEST_F(DefaultsTest, WithoutAUsableHomeTheAccountsHomeIsUsed) {
    const passwd* account = ::getpwuid(::geteuid());
    if (!account || !account->pw_dir || account->pw_dir[0] != '/' || account->pw_dir[1] == 0)
        GTEST_SKIP() << "this account has no home folder";
    const QString home = QDir::cleanPath(QFile::decodeName(account->pw_dir));
    const QByteArray savedHome = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home", "/"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        EXPECT_EQ(platform::defaults::xdg::dataHome(), home + "/.local/share");
        EXPECT_EQ(platform::defaults::xdg::configHome(), home + "/.config");
        EXPECT_EQ(SharedSuite::open(QStringLiteral("group"))->filePath(),
                  home + "/.local/share/group/shared-defaults.json");
    }
    qputenv("HOME", savedHome);
}

// A settings file far longer than any written here was not made by the
// program. It is refused unread, like a named pipe in its place: every
// lookup and write is told so at once, the memory held stays as it was, and
// the file is left as it is.
TEST_F(DefaultsTest, AnOversizedSettingsFileIsRefusedUnreadAndLeftAsItIs) {
    struct Case {
        const char* name;
        Suite suite;
    };
    const Case cases[] = {
        {"the settings", Suite::standard()},
        {"the shared defaults with the widget snapshot", SharedSuite::open(QStringLiteral("group"))->suite()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray path = QFile::encodeName(test.suite.filePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(test.suite.filePath()).absolutePath()));
        ASSERT_TRUE(testsupport::makeOddFile(testsupport::OddFile::huge, test.suite.filePath()));
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);

        Suite suite = test.suite;
        platform::defaults::WriteResult written;
        const qint64 grown = testsupport::memoryGrownBy([&] {
            for (int lookup = 0; lookup < 3; ++lookup)
                EXPECT_EQ(suite.stringValue(QStringLiteral("widgetSnapshot.v1")), std::nullopt);
            written = suite.set(QStringLiteral("look"), QStringLiteral("night"));
        });
        EXPECT_LT(grown, qint64(64) << 20) << grown;

        EXPECT_FALSE(written);
        EXPECT_TRUE(written.error.contains(test.suite.filePath())) << written.error.toStdString();
        EXPECT_TRUE(written.error.contains(QStringLiteral("longer than 4 MiB"))) << written.error.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ::truncate(path.constData(), 0);
    }
}

// Lookups are answered from what was read before while the file stays as it
// was; a change by this program or another is seen at the next lookup, even
// one in place that keeps the file's length and time stamp.
TEST_F(DefaultsTest, ALookupSeesEveryChangeToTheFile) {
    Suite suite = Suite::standard();
    ASSERT_TRUE(suite.set(QStringLiteral("look"), QStringLiteral("day")));
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), QStringLiteral("day"));
    ASSERT_TRUE(suite.set(QStringLiteral("look"), QStringLiteral("sun")));
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), QStringLiteral("sun"));

    const QByteArray path = QFile::encodeName(suite.filePath());
    const auto writeInPlace = [&](const QByteArray& bytes) {
        write(suite.filePath(), bytes);
        // As if written an hour ago, so that nothing about the time is new.
        const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), old, 0), 0);
    };
    writeInPlace(R"({"look": "dusk"})");
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), QStringLiteral("dusk"));
    EXPECT_EQ(Suite::standard().stringValue(QStringLiteral("look")), QStringLiteral("dusk"));
    writeInPlace(R"({"look": "dawn"})");
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), QStringLiteral("dawn"));

    // Replaced by another writer, then removed.
    const QString other = suite.filePath() + QStringLiteral(".other");
    write(other, R"({"look": "night"})");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), path.constData()), 0);
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), QStringLiteral("night"));
    ASSERT_TRUE(QFile::remove(suite.filePath()));
    EXPECT_EQ(suite.stringValue(QStringLiteral("look")), std::nullopt);
}

} // namespace
