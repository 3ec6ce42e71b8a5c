// Opening a store: inspect an existing file without writing to it, then open
// it for writing with the durability settings, or make a new one.
#include "platform/store/Database.h"
#include "platform/store/StoreMeta.h"
#include "platform/store/TableLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace platform::store {

namespace {

constexpr int busyTimeoutMs = 5000;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Owns a connection until it is handed to a Database.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

StoreError engineError(sqlite3* db, int code, const QString& what) {
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return storeError(code, QStringLiteral("%1 (%2).").arg(what, detail));
}

// Runs a query whose rows are single texts.
Result<QStringList> texts(sqlite3* db, const QString& sql, const QString& what) {
    Statement statement(db, sql);
    if (!statement.isValid())
        return engineError(db, statement.prepareCode(), what);
    QStringList rows;
    int code;
    while ((code = statement.step()) == SQLITE_ROW)
        rows << statement.text(0);
    if (code != SQLITE_DONE)
        return engineError(db, code, what);
    return rows;
}

enum class FileState { empty, store };

// Reads what the file holds through a read-only connection. Nothing is
// written: a file that fails any check stays as it is.
Result<FileState> inspect(const Schema& schema, const QString& path) {
    Connection connection;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &connection.db, SQLITE_OPEN_READONLY, nullptr);
    const QString damaged = QStringLiteral("The record store %1 is damaged and was left unchanged").arg(shown(path));
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened,
                           QStringLiteral("The record store %1 could not be read").arg(shown(path)));
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);

    const auto tables = texts(connection.db, QStringLiteral("SELECT name FROM sqlite_master"), damaged);
    if (!tables)
        return tables.error();
    if (tables->isEmpty())
        return FileState::empty;

    const QString foreign =
        QStringLiteral("The file %1 is not a record store of this program and was left unchanged").arg(shown(path));
    if (!tables->contains(meta::table))
        return StoreError{StoreError::Kind::notAStore, foreign + QLatin1Char('.')};
    const auto version = texts(connection.db,
                               QStringLiteral("SELECT value FROM %1 WHERE key='%2'").arg(quoted(meta::table), meta::versionKey),
                               damaged);
    if (!version)
        return version.error();
    const auto stored = version->isEmpty() ? std::nullopt : SchemaVersion::parse(version->first());
    if (!stored)
        return StoreError{StoreError::Kind::notAStore, foreign + QStringLiteral(" (it has no readable schema version).")};
    if (*stored > schema.version())
        return StoreError{StoreError::Kind::newerSchema,
                          QStringLiteral("The record store %1 was written by a newer version of the program (schema %2; "
                                         "this version reads %3). It was left unchanged.")
                              .arg(shown(path), stored->toString(), schema.version().toString())};
    if (*stored < schema.version())
        return StoreError{StoreError::Kind::unsupported,
                          QStringLiteral("The record store %1 has the older schema %2, which this version cannot "
                                         "convert. It was left unchanged.")
                              .arg(shown(path), stored->toString())};

    QStringList checked{meta::table};
    for (const auto& entity : schema.entities()) {
        const TableLayout layout = TableLayout::of(*entity);
        QStringList needed{layout.table};
        for (int attribute : layout.externalAttributes)
            needed << layout.sideTable(*entity, attribute);
        for (const QString& table : needed) {
            if (!tables->contains(table))
                return StoreError{StoreError::Kind::notAStore,
                                  foreign + QStringLiteral(" (the table %1 is missing).").arg(table)};
        }
        const auto columns = texts(connection.db,
                                   QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(quoted(layout.table)),
                                   damaged);
        if (!columns)
            return columns.error();
        for (const QString& column : layout.requiredColumns(*entity)) {
            if (!columns->contains(column))
                return StoreError{StoreError::Kind::notAStore,
                                  foreign + QStringLiteral(" (the column %1.%2 is missing).").arg(layout.table, column)};
        }
        checked << layout.table;
    }
    // The record tables are checked page by page; the side tables that hold
    // large photo data are left out, as reading all of them at every start
    // would cost seconds.
    for (const QString& table : checked) {
        const auto problems = texts(connection.db, QStringLiteral("PRAGMA quick_check(%1)").arg(quoted(table)), damaged);
        if (!problems)
            return problems.error();
        if (problems->size() != 1 || problems->first() != QLatin1String("ok"))
            return StoreError{StoreError::Kind::corrupt,
                              damaged + QStringLiteral(" (%1).").arg(problems->value(0))};
    }
    return FileState::store;
}

Status createTables(Database& db, const Schema& schema) {
    Status status = db.execute(
        QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)").arg(quoted(meta::table)));
    if (!status)
        return status;
    status = db.execute(QStringLiteral("INSERT INTO %1 (key, value) VALUES ('%2', '%3')")
                            .arg(quoted(meta::table), meta::versionKey, schema.version().toString()));
    for (const auto& entity : schema.entities()) {
        for (const QString& sql : TableLayout::of(*entity).createSql(*entity, schema)) {
            if (!status)
                return status;
            status = db.execute(sql);
        }
    }
    return status;
}

// Makes the tables of a new store in one transaction, unless another process
// made them first.
Status initialise(Database& db, const Schema& schema) {
    Status status = db.begin();
    if (!status)
        return status;
    const auto existing = texts(db.handle(), QStringLiteral("SELECT name FROM sqlite_master"),
                                QStringLiteral("The record store could not be read"));
    if (!existing) {
        db.rollback();
        return existing.error();
    }
    if (existing->isEmpty()) {
        status = createTables(db, schema);
        if (!status) {
            db.rollback();
            return status;
        }
    }
    status = db.commit();
    if (!status)
        db.rollback();
    return status;
}

} // namespace

Result<std::shared_ptr<Database>> Database::openFile(const Schema& schema, const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder))
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The folder %1 for the record store could not be created.").arg(shown(folder))};
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable())
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The folder %1 of the record store cannot be written.").arg(shown(folder))};

    bool fresh = !file.exists();
    if (!fresh) {
        if (file.isDir())
            return StoreError{StoreError::Kind::notAStore,
                              QStringLiteral("The record store %1 is a folder, not a file.").arg(shown(path))};
        if (!file.isReadable())
            return StoreError{StoreError::Kind::unreadable,
                              QStringLiteral("The record store %1 cannot be read.").arg(shown(path))};
        if (!file.isWritable())
            return StoreError{StoreError::Kind::unwritable,
                              QStringLiteral("The record store %1 cannot be written.").arg(shown(path))};
        const auto state = inspect(schema, path);
        if (!state)
            return state.error();
        fresh = *state == FileState::empty;
    }

    Connection connection;
    const int flags = SQLITE_OPEN_READWRITE | (fresh ? SQLITE_OPEN_CREATE : 0);
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &connection.db, flags, nullptr);
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened, QStringLiteral("The record store %1 could not be opened").arg(shown(path)));
    if (sqlite3_db_readonly(connection.db, "main") == 1)
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The record store %1 cannot be written.").arg(shown(path))};
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);
    sqlite3_extended_result_codes(connection.db, 1);

    std::shared_ptr<Database> db(new Database(connection.release(), path));
    // A crash after a save returned must lose nothing: the write-ahead log is
    // synced on every commit.
    const auto mode = texts(db->handle(), QStringLiteral("PRAGMA journal_mode=WAL"),
                            QStringLiteral("The record store %1 could not be prepared for writing").arg(shown(path)));
    if (!mode)
        return mode.error();
    if (mode->value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return StoreError{StoreError::Kind::io,
                          QStringLiteral("The record store %1 could not use its write-ahead log.").arg(shown(path))};
    for (const char* pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        const Status status = db->execute(QString::fromLatin1(pragma));
        if (!status)
            return status.error();
    }
    if (fresh) {
        const Status status = initialise(*db, schema);
        if (!status)
            return status.error();
    }
    return db;
}

Result<std::shared_ptr<Database>> Database::openInMemory(const Schema& schema) {
    Connection connection;
    const int opened = sqlite3_open_v2(":memory:", &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened, QStringLiteral("A record store in memory could not be made"));
    std::shared_ptr<Database> db(new Database(connection.release(), QString()));
    const Status keys = db->execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!keys)
        return keys.error();
    const Status status = initialise(*db, schema);
    if (!status)
        return status.error();
    return db;
}

} // namespace platform::store
