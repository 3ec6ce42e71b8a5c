/*
 * Reads a whole file up to a size limit, together with a stamp by which a later look can tell
 * whether the file has changed. The stamp is taken from the open descriptor before the first byte
 * is read, so a write during the reading shows up later as a difference. A stamp can also be taken
 * by path alone, without opening the file.
 */
#include "platform/defaults/SideFile.h"

#include "platform/defaults/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

namespace {

// A change within this long of the clock may share its time stamp with the
// one before it.
constexpr time_t settleSeconds = 2;

FileStamp stampOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Uses a larger unit only when it divides evenly, so the limit is never rounded: 1572864 gives
// "1536 KiB", 1536 gives "1536 bytes".
QString inWords(qint64 bytes) {
    if (bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes % (1 << 10) == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

SideFile unreadable(QString problem) {
    SideFile file;
    file.state = SideFile::State::unreadable;
    file.problem = std::move(problem);
    return file;
}

} // namespace

// The inode shows a file replaced by a rename, and the change time shows a write even when the
// modification time was set back.
bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
           sameTime(changed, other.changed);
}

bool FileStamp::isSettled() const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds are compared: a file changed in second 100 is not settled at 102 but is at
    // 103. A time ahead of the clock is never settled.
    return now.tv_sec - modified.tv_sec > settleSeconds && now.tv_sec - changed.tv_sec > settleSeconds;
}

bool stampFile(const QString& path, FileStamp& stamp) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    stamp = stampOf(status);
    return true;
}

SideFile readSideFile(const QString& path, qint64 limit) {
    const OpenedFile opened = openRegularFile(path, O_RDONLY);
    if (!opened.isOpen()) {
        // A missing file is no error and gives a default SideFile. A link whose target is gone
        // ends up here too.
        if (opened.error == ENOENT && opened.otherKind.isEmpty())
            return {};
        return unreadable(opened.problem());
    }
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(opened.descriptor);
        return unreadable(QString::fromLocal8Bit(std::strerror(error)));
    }
    const QString tooLong = QStringLiteral("it is longer than %1").arg(inWords(limit));
    SideFile file;
    // Set before the size check, so a file refused for its length or a read error still carries
    // its stamp.
    file.stamp = stampOf(status);
    if (status.st_size > limit) {
        ::close(opened.descriptor);
        file.state = SideFile::State::unreadable;
        file.problem = tooLong;
        return file;
    }
    // The file may grow while it is read: one byte past the limit tells.
    QByteArray bytes(std::min<qint64>(status.st_size, limit) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // With a limit of 100 and a file of 10 bytes the buffer holds 11, so the spare byte lets
        // the next read return 0 at the end. If the file grows, the buffer goes to 22, 44, 88 and
        // then 101, and a full 101 means too long. Reading into a full buffer would ask for 0
        // bytes and look like the end.
        if (filled == bytes.size()) {
            if (filled > limit)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(opened.descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(opened.descriptor);
            file.state = SideFile::State::unreadable;
            file.problem = QString::fromLocal8Bit(std::strerror(error));
            return file;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(opened.descriptor);
    if (filled > limit) {
        file.state = SideFile::State::unreadable;
        file.problem = tooLong;
        return file;
    }
    // Drops the part of the buffer that was never filled and holds no defined bytes.
    bytes.truncate(filled);
    file.state = SideFile::State::read;
    file.bytes = std::move(bytes);
    return file;
}

} // namespace platform::defaults
