// How a connection that only reads reaches a store file.
#pragma once

#include <QString>

struct sqlite3;

namespace platform::store {

enum class FileReading {
    // Beside connections that may write: the engine shares the index of the
    // write-ahead log with them, and makes it beside the file when missing.
    shared,
    // The file with the write-ahead log a program left beside it, and the
    // log's index opened for reading only: nothing is written anywhere.
    withItsLog,
    // As a file that nothing changes while it is open: only the file itself
    // is read, and nothing is made or written beside it.
    unchanging,
};

// How to read the store at `path`, which cannot be written: unchanging,
// unless a write-ahead log beside it still holds changes (left by a program
// that did not close the store), which are read with the file.
FileReading readingOfUnwritable(const QString& path);

// Opens a connection to `path` that only reads, used from one thread at a
// time; the engine's result code, and the connection in `db` even on failure.
int openForReading(const QString& path, FileReading reading, sqlite3** db);

} // namespace platform::store
