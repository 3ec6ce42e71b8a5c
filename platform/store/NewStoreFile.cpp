#include "platform/store/NewStoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::store {

namespace {

// "<store name>.new-<pid>-<random>": the builder's process id tells a later
// start whether the file was abandoned.
const QString newMarker = QStringLiteral(".new-");

// The database file and the engine's files beside it.
constexpr const char* sidecars[] = {"", "-journal", "-wal", "-shm"};

QString temporaryName(const QString& path) {
    return path + newMarker + QString::number(::getpid()) + QLatin1Char('-') +
           QString::number(QRandomGenerator::system()->generate64(), 16);
}

void removeWithSidecars(const QString& path) {
    for (const char* suffix : sidecars)
        ::unlink(QFile::encodeName(path + QLatin1String(suffix)).constData());
}

// Moves `from` to `to` unless `to` exists. Answers 0 or an errno value.
int moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // File systems that cannot rename without replacing can still refuse to
    // link over an existing name.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

// Makes the new name itself survive a power loss, not only the file's data.
void syncFolder(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The temporary name means nothing to the user: what went wrong while the
// store was made is told under the store's own name.
StoreError underStoreName(StoreError error, const QString& building, const QString& path) {
    const QString store = QDir::toNativeSeparators(path);
    if (error.kind == StoreError::Kind::diskFull)
        return {error.kind, QStringLiteral("The record store %1 could not be made because the disk is full. Nothing "
                                           "was written; make some room and start again.")
                                .arg(store)};
    error.message.replace(QDir::toNativeSeparators(building), store);
    if (!error.message.contains(store))
        error.message = QStringLiteral("The record store %1 could not be made. %2").arg(store, error.message);
    return error;
}

bool processIsGone(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

Status makeNewStoreFile(const QString& path, const std::function<Status(const QString& building)>& build) {
    const QString building = temporaryName(path);
    removeWithSidecars(building);
    const Status built = build(building);
    if (!built) {
        removeWithSidecars(building);
        return underStoreName(built.error(), building, path);
    }
    const int error = moveWithoutReplacing(building, path);
    removeWithSidecars(building);
    if (error == EEXIST)
        return success();
    if (error != 0)
        return StoreError{StoreError::Kind::io,
                          QStringLiteral("The new record store %1 could not be put in place (%2).")
                              .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)))};
    syncFolder(QFileInfo(path).absolutePath());
    return success();
}

void removeAbandonedNewStores(const QString& path) {
    const QFileInfo store(path);
    const QString prefix = store.fileName() + newMarker;
    QDir folder = store.absoluteDir();
    // Matched by hand, not with a name filter: a filter is a regular
    // expression, whose first use at the start waits behind the GL driver's
    // loading.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        bool isNumber = false;
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        if (isNumber && processIsGone(pid))
            folder.remove(name);
    }
}

} // namespace platform::store
