// Opening a file by name without waiting on a named pipe or a device in its place.
#pragma once

#include <QString>

#include <sys/types.h>

namespace platform::defaults {

// What kind of entry a file mode names, in words ("a named pipe").
QString kindOfFile(mode_t mode);

// A descriptor of a regular file, or why there is none.
struct OpenedFile {
    int descriptor = -1;
    int error = 0;     // the system's error number when the open failed
    QString otherKind; // set when the path names something else than a regular file

    bool isOpen() const { return descriptor >= 0; }
    // Why the file could not be opened, in words.
    QString problem() const;
};

// open(2) of `path` with `flags` (and `mode` for a file it makes) that never
// waits: opening a named pipe waits for a process at its other end, and a
// device is no place for settings. Whatever is not a regular file is closed
// again untouched (O_TRUNC applies to regular files only) and reported.
OpenedFile openRegularFile(const QString& path, int flags, mode_t mode = 0600);

} // namespace platform::defaults
