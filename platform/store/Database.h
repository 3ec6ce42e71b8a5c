// One open connection to a store file whose tables match the schema.
#pragma once

#include "platform/store/Result.h"
#include "platform/store/Schema.h"
#include "platform/store/Statement.h"
#include "platform/store/StoreFileReading.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::store {

// One open connection to a store file (or to a store in memory) whose tables
// match the schema. Used from one thread at a time; its readers (read-only
// connections to the same file) may be taken from other threads.
class Database {
  public:
    // Opens the store at `path`, making the folder and a new file when there
    // is none, both open to their owner alone. A file that is damaged, from a
    // newer schema, not one of our stores or in a folder that cannot be
    // written gives an error and is left exactly as it was: it is inspected
    // through a read-only connection before anything is written. Something
    // else than a regular file there, or beside it in the place of the
    // engine's files, is refused before anything opens it.
    static Result<std::shared_ptr<Database>> openFile(const Schema& schema, const QString& path);
    static Result<std::shared_ptr<Database>> openInMemory(const Schema& schema);
    // Opens the existing store at `path` for reading only, for one that
    // cannot be written: nothing is written to the file or beside it, and
    // every transaction is refused. Checked as openFile checks it.
    static Result<std::shared_ptr<Database>> openFileForReading(const Schema& schema, const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; } // empty in memory
    // The side tables of large values found damaged when the file was opened.
    const QStringList& damagedParts() const { return m_damagedParts; }
    bool isInMemory() const { return m_path.isEmpty(); }
    bool isReadOnly() const { return m_reading.has_value(); }

    // A prepared statement kept for reuse; reset before it is handed out.
    Result<Statement*> statement(const QString& sql);
    Status execute(const QString& sql);

    Status begin();
    Status commit();
    void rollback();

    // A read-only connection to the same file, for reading tables on another
    // thread while this one goes on: one given back earlier, or a new one.
    // Safe to call from any thread; a store in memory has none to give.
    Result<std::unique_ptr<Database>> takeReader();
    // Keeps a reader for the next reading, with its prepared statements.
    void giveBackReader(std::unique_ptr<Database> reader);

    // The engine's last error as a store error, prefixed with `what`.
    StoreError error(int code, const QString& what) const;
    qint64 lastInsertRowId() const;
    sqlite3* handle() const { return m_db; }

  private:
    Database(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

    // A connection that may write, with the write-ahead log and full syncs on.
    static Result<std::shared_ptr<Database>> openConnection(const QString& path, bool create);
    static Result<std::unique_ptr<Database>> openReader(const QString& path, FileReading reading);
    // Makes a complete new store at `path` and closes it.
    static Status buildNewStore(const Schema& schema, const QString& path);
    // Closes the connection now, reporting what closing it did; the
    // write-ahead log is folded into the file and removed.
    Status close();

    sqlite3* m_db = nullptr;
    QString m_path;
    // Set for a store opened for reading only: how its readers reach it.
    std::optional<FileReading> m_reading;
    QStringList m_damagedParts;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<Database>> m_readers; // idle readers, closed before this connection
};

// The error of a failed engine call, by its result code and the system's
// error number behind it (0 when none is known).
StoreError storeError(int code, const QString& message, int systemError = 0);

// Whether a failed engine call failed for want of room on the disk: the
// engine says so itself, or an I/O error came from a full disk or quota.
bool isDiskFull(int code, int systemError);

} // namespace platform::store
