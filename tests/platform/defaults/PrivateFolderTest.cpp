// The folder for a user's sockets: made for that user alone, or refused when anything about it lets another in.
#include "platform/defaults/PrivateFolder.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::defaults::FolderRefusal;
using platform::defaults::privateFolderAt;
using platform::defaults::privateRuntimeFolder;

namespace {

// Uses lstat, so a link is described itself and not the folder it points to. When the call fails
// the test is marked as failed, but it goes on with a zeroed status.
struct stat statusOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// The mode given to mkdir is cut by the process's umask, so chmod sets the exact bits afterwards.
// With a umask of 022, asking mkdir for 01777 would lose write access for group and others.
bool makeFolder(const QString& path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

TEST(PrivateFolder, AMissingFolderIsMadeForThisUserAloneAndKept) {
    QTemporaryDir parent;
    const QString path = QDir(parent.path()).filePath(QStringLiteral("sockets"));
    // The first pass makes the folder; the second finds it there and must accept it unchanged, as
    // a later start of the program would.
    for (int start = 0; start < 2; ++start) {
        const auto folder = privateFolderAt(path);
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, path);
        const struct stat status = statusOf(path);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
}

TEST(PrivateFolder, AnythingThatLetsAnotherUserInIsRefusedAndLeftAsItIs) {
    QTemporaryDir parent;
    const QDir in(parent.path());
    ASSERT_TRUE(makeFolder(in.filePath(QStringLiteral("mine")), 0700));
    // The superuser can hand a folder to another user; anyone else finds one
    // another user owns at the root of the file system.
    QString othersFolder = QDir::rootPath();
    // The superuser owns the root folder, so it would not serve as another user's folder here.
    // Only the superuser may hand a folder to someone else, hence the two ways.
    if (::geteuid() == 0) {
        othersFolder = in.filePath(QStringLiteral("others"));
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_TRUE(nobody && makeFolder(othersFolder, 0700));
        ASSERT_EQ(::chown(QFile::encodeName(othersFolder).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    struct Case {
        const char* what;
        QString path;
        std::function<bool(const QString&)> make;
        FolderRefusal refusal;
    };
    // Returns a maker bound to one mode. The mode is captured by value because the maker runs in
    // the loop below, after this call has returned.
    const auto folderWith = [](mode_t mode) { return [mode](const QString& path) { return makeFolder(path, mode); }; };
    const auto nothing = [](const QString&) { return true; };
    // Each case has one reason to be refused. The link, for example, leads to a folder that would
    // pass by itself, with mode 0700 and this user as owner, so only its being a link can refuse
    // it.
    const Case cases[] = {
        {"another user's folder", othersFolder, nothing, FolderRefusal::otherOwner},
        {"others may enter", in.filePath(QStringLiteral("a")), folderWith(0701), FolderRefusal::openToOthers},
        {"its group may read", in.filePath(QStringLiteral("b")), folderWith(0740), FolderRefusal::openToOthers},
        {"everyone may write", in.filePath(QStringLiteral("c")), folderWith(01777), FolderRefusal::openToOthers},
        {"a link to a private folder", in.filePath(QStringLiteral("d")),
         [&in](const QString& path) { return QFile::link(in.filePath(QStringLiteral("mine")), path); },
         FolderRefusal::notAFolder},
        {"a file", in.filePath(QStringLiteral("e")),
         [](const QString& path) { return QFile(path).open(QFile::WriteOnly); }, FolderRefusal::notAFolder},
        {"a pipe", in.filePath(QStringLiteral("f")),
         [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         FolderRefusal::notAFolder},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        ASSERT_TRUE(refused.make(refused.path));
        const struct stat before = statusOf(refused.path);
        const auto folder = privateFolderAt(refused.path);
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error(), refused.refusal);
        const struct stat after = statusOf(refused.path);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
    // The loop above left a plain file at "e", so no folder can be made below it. This differs
    // from finding something unsuitable at the path itself.
    const auto belowAFile = privateFolderAt(in.filePath(QStringLiteral("e/sockets")));
    ASSERT_FALSE(belowAFile);
    EXPECT_EQ(belowAFile.error(), FolderRefusal::cannotCreate);
}

// The session's runtime folder when it is private; otherwise a private folder
// of this user's in the temp folder; none when that is taken as well.
TEST(PrivateFolder, TheRuntimeFolderIsUsedOnlyWhenItIsPrivate) {
    QTemporaryDir parent;
    const QDir in(parent.path());
    const QString temp = in.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(makeFolder(temp, 01777));
    const QString session = in.filePath(QStringLiteral("session"));
    ASSERT_TRUE(makeFolder(session, 0700));
    const QString open = in.filePath(QStringLiteral("open"));
    ASSERT_TRUE(makeFolder(open, 0755));
    // The fallback is named after the given name and the user's number, so user 1000 gets
    // "test-1000" in the temp folder.
    const QString fallback = QDir(temp).filePath(QStringLiteral("test-%1").arg(::geteuid()));

    ScopedEnvironment environment;
    environment.set("TMPDIR", QFile::encodeName(temp));
    // The open folder has mode 0755, which lets others read and enter, so it is passed over just
    // as a relative or unset path is. The second case makes the fallback; the last two find it
    // again and must accept it.
    const std::pair<std::optional<QByteArray>, QString> cases[] = {
        {QFile::encodeName(session), session},
        {QFile::encodeName(open), fallback},
        {QByteArray("relative/runtime"), fallback},
        {std::nullopt, fallback},
    };
    for (const auto& [runtime, chosen] : cases) {
        SCOPED_TRACE(runtime.value_or("(unset)").toStdString());
        environment.set("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(privateRuntimeFolder(QStringLiteral("test")), chosen);
    }
    // The temp folder around it is open to everyone with 01777, yet the fallback must still be
    // closed to others.
    EXPECT_EQ(statusOf(fallback).st_mode & 07777, 0700u);

    // Someone else's file where the private folder would go leaves no place.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    // The loop ended with the runtime folder unset, so the fallback path is the only candidate
    // left, and a file now stands on it.
    ASSERT_TRUE(QFile(fallback).open(QFile::WriteOnly));
    EXPECT_FALSE(privateRuntimeFolder(QStringLiteral("test")));
}
