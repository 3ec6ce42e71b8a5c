/*
 * Wraps one SQLite connection with a cache of prepared statements keyed by their SQL text,
 * explicit transactions and a pool of idle readers. A failed engine call becomes a StoreError
 * whose kind comes from the result code and whose text comes from the connection, so it has to be
 * built before the connection is used again. The mutex covers the reader pool, not the statement
 * cache.
 */
#include "platform/store/Database.h"

#include <QDir>

#include <sqlite3.h>

#include <cerrno>

namespace platform::store {

// The low byte of an extended result code is its primary code: SQLITE_IOERR_WRITE is 778, and 778
// & 0xff gives 10, which is SQLITE_IOERR.
bool isDiskFull(int code, int systemError) {
    return (code & 0xff) == SQLITE_FULL ||
           ((code & 0xff) == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT));
}

StoreError storeError(int code, const QString& message, int systemError) {
    // Tested first, because a full disk behind an I/O error would otherwise be reported as plain
    // io.
    if (isDiskFull(code, systemError))
        return {StoreError::Kind::diskFull, message};
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {StoreError::Kind::corrupt, message};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {StoreError::Kind::busy, message};
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {StoreError::Kind::unwritable, message};
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return {StoreError::Kind::unreadable, message};
    default:
        return {StoreError::Kind::io, message};
    }
}

Database::~Database() {
    m_readers.clear();
    m_statements.clear(); // statements must go before the connection
    sqlite3_close_v2(m_db);
}

Status Database::close() {
    {
        const std::lock_guard lock(m_readersMutex);
        // SQLite folds the write-ahead log into the file when the last connection closes, so the
        // idle readers have to go first.
        m_readers.clear();
    }
    m_statements.clear();
    // Unlike sqlite3_close_v2, this refuses with SQLITE_BUSY while statements remain. m_db is then
    // kept, so the message can be read and the destructor can still close the connection.
    const int code = sqlite3_close(m_db);
    if (code != SQLITE_OK)
        return error(code, QStringLiteral("The record store could not be closed"));
    m_db = nullptr;
    return success();
}

StoreError Database::error(int code, const QString& what) const {
    const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
    if (isDiskFull(code, systemError))
        return storeError(code, QStringLiteral("%1: the disk is full.").arg(what), systemError);
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return storeError(code, QStringLiteral("%1: %2.").arg(what, detail), systemError);
}

// The cache owns the statement and the same SQL gives the same one, so a caller must be done with
// it before asking for that text again. SQL that fails to prepare is not cached.
Result<Statement*> Database::statement(const QString& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        auto statement = std::make_shared<Statement>(m_db, sql);
        if (!statement->isValid())
            return error(statement->prepareCode(), QStringLiteral("The record store could not prepare a query"));
        found = m_statements.insert(sql, statement);
    }
    Statement* statement = found.value().get();
    statement->reset();
    return statement;
}

Status Database::execute(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const int code = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return error(code, QStringLiteral("The record store could not be updated"));
    return success();
}

// Saves take the write lock at once, so that a busy store fails before any
// work is done rather than at commit.
Status Database::begin() {
    if (isReadOnly())
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The changes could not be saved: the record store %1 can only be read.")
                              .arg(QDir::toNativeSeparators(m_path))};
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

// After a failure, for instance a busy store, the transaction can still be open, so the caller has
// to follow with rollback.
Status Database::commit() {
    const int code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return error(code, QStringLiteral("The changes could not be saved"));
    return success();
}

void Database::rollback() {
    // SQLite ends the transaction itself after some errors, such as a full disk. Autocommit is
    // then on again and a ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

Result<std::unique_ptr<Database>> Database::takeReader() {
    if (isInMemory())
        return StoreError{StoreError::Kind::unsupported, QStringLiteral("A record store in memory has no readers.")};
    {
        const std::lock_guard lock(m_readersMutex);
        if (!m_readers.empty()) {
            std::unique_ptr<Database> reader = std::move(m_readers.back());
            m_readers.pop_back();
            return reader;
        }
    }
    // The lock is released by now, so opening a file does not hold up other threads.
    return openReader(m_path, m_reading.value_or(FileReading::shared));
}

void Database::giveBackReader(std::unique_ptr<Database> reader) {
    if (!reader)
        return;
    const std::lock_guard lock(m_readersMutex);
    m_readers.push_back(std::move(reader));
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace platform::store
