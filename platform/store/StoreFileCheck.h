#pragma once
// Looks at an existing store file before anything writes to it.
#include "platform/store/Result.h"
#include "platform/store/Schema.h"
#include "platform/store/StoreFileReading.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

struct sqlite3;

namespace platform::store {

enum class StoreFileState {
    empty, // a database without tables: a new store can be made in it
    store, // one of our stores, of this schema, whose record tables read back sound
};

// Runs a query whose rows are single texts; a failure is an error prefixed
// with `what`, or the one `failure` makes of the engine's result code.
Result<QStringList> texts(sqlite3* db, const QString& sql, const QString& what);
Result<QStringList> texts(sqlite3* db, const QString& sql, const std::function<StoreError(int code)>& failure);

// Sets the engine up for this process before its first connection: no
// memory statistics, whose process-wide lock would make connections read on
// several threads wait for each other at every allocation; and files opened
// as openEngineFilesSafely() opens them.
void configureEngine();

// A path as it is shown in messages.
QString shown(const QString& path);

// The engine's message for a failed call, as a store error prefixed with
// `what`; a full disk is called that.
StoreError engineError(sqlite3* db, int code, const QString& what);

// Owns a connection until it is handed to a Database.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
    sqlite3* release() { return std::exchange(db, nullptr); }
};

inline constexpr int busyTimeoutMs = 5000;

// Checks the file at `path` through a read-only connection. A file that fails
// a check gives an error naming it and is not written. The one exception is a
// rollback journal left by a writer that was killed mid-transaction: the
// database is not damaged, only unfinished, and the journal is rolled back
// (as any writer would on its next open) before the file is checked.
//
// With `keep`, the read-only connection of a file found to be a sound
// store is handed over to it: it has read the schema and the record tables'
// pages already, and can go on as the store's first reader.
//
// The side tables of large values are checked too, but damage there does
// not refuse the file: it costs only those values, and the records that own
// them must stay removable. Their names go to `damagedParts`.
Result<StoreFileState> checkStoreFile(const Schema& schema, const QString& path, Connection* keep = nullptr,
                                      QStringList* damagedParts = nullptr);
// The same checks of a store that is only read, through a connection that
// reads as `reading` says; an unfinished transaction, which only a writer
// could settle, refuses the file.
Result<StoreFileState> checkStoreFileForReading(const Schema& schema, const QString& path, FileReading reading,
                                                Connection* keep = nullptr, QStringList* damagedParts = nullptr);

} // namespace platform::store
