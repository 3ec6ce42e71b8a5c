// The lock that keeps a store to one process: one holder at a time, free
// once its holder goes, and never taken through something planted in its place.
#include "platform/store/StoreLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::store::StoreLock;

namespace {

mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A socket bound at `path` and closed again: the file stays behind.
bool bindSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(listener);
    return bound;
}

} // namespace

TEST(StoreLock, OneHolderAtATimeUntilItGoes) {
    QTemporaryDir home;
    const QString store = QDir(home.path()).filePath(QStringLiteral("data/group/Wayvista.store"));

    std::optional<StoreLock> first(std::in_place, store);
    EXPECT_EQ(first->acquire(), StoreLock::Outcome::held);
    EXPECT_EQ(first->acquire(), StoreLock::Outcome::held);
    EXPECT_EQ(first->path(), store + QStringLiteral(".lock"));
    // Made where the store goes, as privately as the store's own folder.
    EXPECT_EQ(modeOf(QDir(home.path()).filePath(QStringLiteral("data/group"))), 0700u);
    EXPECT_EQ(modeOf(first->path()), 0600u);
    EXPECT_FALSE(QFile::exists(store));

    StoreLock second(store);
    EXPECT_EQ(second.acquire(), StoreLock::Outcome::heldElsewhere);
    EXPECT_FALSE(second.isHeld());

    first.reset();
    EXPECT_EQ(second.acquire(), StoreLock::Outcome::held);
    EXPECT_TRUE(second.isHeld());
}

// Something else than a plain file of this user's where the lock goes is
// neither followed nor waited on, and is left as it was.
TEST(StoreLock, SomethingElseInThePlaceOfTheLockFileIsNotTaken) {
    QTemporaryDir home;
    const QString store = QDir(home.path()).filePath(QStringLiteral("Wayvista.store"));
    const QString lock = store + QStringLiteral(".lock");
    const QString elsewhere = QDir(home.path()).filePath(QStringLiteral("elsewhere"));
    const struct {
        const char* what;
        std::function<bool()> plant;
    } cases[] = {
        {"a link to a file",
         [&] { return QFile(elsewhere).open(QIODevice::WriteOnly) && QFile::link(elsewhere, lock); }},
        {"a link to nowhere", [&] { return QFile::link(elsewhere, lock); }},
        {"a folder", [&] { return QDir().mkdir(lock); }},
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"a socket", [&] { return bindSocket(lock); }},
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), lock); }},
    };
    for (const auto& planted : cases) {
        SCOPED_TRACE(planted.what);
        QFile::remove(elsewhere);
        QFile::remove(lock);
        QDir().rmdir(lock);
        ASSERT_TRUE(planted.plant());
        const mode_t before = modeOf(lock);
        StoreLock taken(store);
        EXPECT_EQ(taken.acquire(), StoreLock::Outcome::unavailable);
        EXPECT_FALSE(taken.isHeld());
        EXPECT_EQ(modeOf(lock), before);
        if (QFile::exists(elsewhere)) {
            EXPECT_EQ(QFile(elsewhere).size(), 0);
        }
    }
}

// A store in a folder that cannot be written is still kept to one process by
// the lock file an earlier run left there.
TEST(StoreLock, ALockFileInAFolderThatCannotBeWrittenStillLocks) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("group"));
    const QString store = QDir(folder).filePath(QStringLiteral("Wayvista.store"));
    {
        StoreLock earlier(store);
        ASSERT_EQ(earlier.acquire(), StoreLock::Outcome::held);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    StoreLock first(store);
    StoreLock second(store);
    EXPECT_EQ(first.acquire(), StoreLock::Outcome::held);
    EXPECT_EQ(second.acquire(), StoreLock::Outcome::heldElsewhere);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}
