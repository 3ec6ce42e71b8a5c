// Reading a small file kept beside the program's records, whole and within a size limit, without waiting.
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <optional>
#include <sys/types.h>

namespace platform::defaults {

// The most a side file (the settings, the shared defaults with the widget's
// snapshot, the widget placements, a cached feed) may hold. Each is a few
// kilobytes when written by us; one far larger was not, and reading it whole
// would cost as much memory as it is long.
inline constexpr qint64 maxSideFileBytes = qint64(4) << 20;

// Which version of a file was read: another version has another stamp,
// unless it was written in place at the same size within the file system's
// clock tick (see FileStamp::isSettled).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const;
    // Whether the file was last changed long enough ago that a change in
    // place would change its stamp.
    bool isSettled() const;
};

struct SideFile {
    enum class State { missing, read, unreadable };
    State state = State::missing;
    QByteArray bytes;               // when read
    QString problem;                // when unreadable: why, in words
    std::optional<FileStamp> stamp; // of the version read, or found too long
};

// Reads the whole file at `path`. A missing file is missing; a named pipe,
// folder, socket or device in its place is never waited on and is
// unreadable, as is a file longer than `limit`, which is not read at all.
SideFile readSideFile(const QString& path, qint64 limit = maxSideFileBytes);

// The stamp of the file at `path` now; false when there is none to take.
bool stampFile(const QString& path, FileStamp& stamp);

} // namespace platform::defaults
