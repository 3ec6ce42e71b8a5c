#include "platform/store/StoreFileCheck.h"

#include "platform/store/Database.h"
#include "platform/store/EngineFileOpening.h"
#include "platform/store/StoreMeta.h"
#include "platform/store/TableLayout.h"

#include <QDir>

#include <sqlite3.h>

namespace platform::store {

Connection::~Connection() {
    sqlite3_close_v2(db);
}

StoreError engineError(sqlite3* db, int code, const QString& what) {
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    const QString detail = isDiskFull(code, systemError) ? QStringLiteral("the disk is full")
                           : db                          ? QString::fromUtf8(sqlite3_errmsg(db))
                                                         : QString::fromUtf8(sqlite3_errstr(code));
    return storeError(code, QStringLiteral("%1 (%2).").arg(what, detail), systemError);
}

void configureEngine() {
    static const bool configured = [] {
        // Refused, harmlessly, once the engine has started; so it comes first.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        openEngineFilesSafely();
        return true;
    }();
    Q_UNUSED(configured);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

Result<QStringList> texts(sqlite3* db, const QString& sql, const QString& what) {
    return texts(db, sql, [db, &what](int code) { return engineError(db, code, what); });
}

Result<QStringList> texts(sqlite3* db, const QString& sql, const std::function<StoreError(int code)>& failure) {
    Statement statement(db, sql);
    if (!statement.isValid())
        return failure(statement.prepareCode());
    QStringList rows;
    int code;
    while ((code = statement.step()) == SQLITE_ROW)
        rows << statement.text(0);
    if (code != SQLITE_DONE)
        return failure(code);
    return rows;
}

namespace {

// A failed read of the file, in words that say what the engine found: it is
// called damaged only where the engine found damage, so that nobody throws
// away a sound store because its disk was full.
StoreError readFailure(sqlite3* db, int code, const QString& path) {
    const StoreError error = engineError(db, code, QString());
    switch (error.kind) {
    case StoreError::Kind::corrupt:
        return engineError(db, code,
                           QStringLiteral("The record store %1 is damaged and was left unchanged").arg(shown(path)));
    case StoreError::Kind::diskFull:
        return {StoreError::Kind::diskFull,
                QStringLiteral("The record store %1 could not be opened because the disk is full. It was left "
                               "unchanged; make some room and start again.")
                    .arg(shown(path))};
    default:
        return engineError(
            db, code, QStringLiteral("The record store %1 could not be read and was left unchanged").arg(shown(path)));
    }
}

// The result of the first read of a connection, which is where the engine
// looks for an unfinished transaction.
int firstReadCode(sqlite3* db) {
    Statement statement(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!statement.isValid())
        return statement.prepareCode();
    const int code = statement.step();
    return code == SQLITE_ROW ? SQLITE_OK : code;
}

// A read-only connection refuses these: the file holds an unfinished
// transaction (a hot rollback journal, or a write-ahead log whose index must
// be rebuilt) that only a connection allowed to write can settle.
bool needsAWriterToSettle(int code) {
    return code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY;
}

// Opens the file for writing just long enough for the engine to settle the
// unfinished transaction. Rolling back restores the last committed state, so
// nothing that was saved is lost.
Status settle(const QString& path) {
    Connection connection;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &connection.db, SQLITE_OPEN_READWRITE, nullptr);
    const QString what =
        QStringLiteral("The record store %1 holds an unfinished change that could not be rolled back").arg(shown(path));
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened, what);
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);
    sqlite3_extended_result_codes(connection.db, 1);
    const int code = firstReadCode(connection.db);
    if (code != SQLITE_OK)
        return engineError(connection.db, code, what);
    return success();
}

// `maySettle` false: the file is only read, and one that needs a writer to
// settle it is refused.
Result<StoreFileState> inspect(const Schema& schema, const QString& path, bool maySettle, FileReading reading,
                               Connection* keep, QStringList* damagedParts) {
    Connection connection;
    // Used from one thread at a time, here and as a reader afterwards.
    const int opened = openForReading(path, reading, &connection.db);
    const QString damaged = QStringLiteral("The record store %1 is damaged and was left unchanged").arg(shown(path));
    const auto failed = [&connection, &path](int code) { return readFailure(connection.db, code, path); };
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened,
                           QStringLiteral("The record store %1 could not be read").arg(shown(path)));
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);
    sqlite3_extended_result_codes(connection.db, 1);

    const int firstRead = firstReadCode(connection.db);
    if (needsAWriterToSettle(firstRead)) {
        if (!maySettle)
            return StoreError{StoreError::Kind::unwritable,
                              QStringLiteral("The record store %1 holds an unfinished change, which cannot be settled "
                                             "where the store cannot be written. It was left unchanged.")
                                  .arg(shown(path))};
        sqlite3_close_v2(connection.release());
        const Status settled = settle(path);
        if (!settled)
            return settled.error();
        return inspect(schema, path, true, reading, keep, damagedParts);
    }
    if (firstRead != SQLITE_OK)
        return failed(firstRead);

    const auto tables = texts(connection.db, QStringLiteral("SELECT name FROM sqlite_master"), failed);
    if (!tables)
        return tables.error();
    if (tables->isEmpty())
        return StoreFileState::empty;

    const QString foreign =
        QStringLiteral("The file %1 is not a record store of this program and was left unchanged").arg(shown(path));
    if (!tables->contains(meta::table))
        return StoreError{StoreError::Kind::notAStore, foreign + QLatin1Char('.')};
    const auto version =
        texts(connection.db,
              QStringLiteral("SELECT value FROM %1 WHERE key='%2'").arg(quoted(meta::table), meta::versionKey), failed);
    if (!version)
        return version.error();
    const auto stored = version->isEmpty() ? std::nullopt : SchemaVersion::parse(version->first());
    if (!stored)
        return StoreError{StoreError::Kind::notAStore,
                          foreign + QStringLiteral(" (it has no readable schema version).")};
    if (*stored > schema.version())
        return StoreError{
            StoreError::Kind::newerSchema,
            QStringLiteral("The record store %1 was written by a newer version of the program (schema %2; "
                           "this version reads %3). It was left unchanged.")
                .arg(shown(path), stored->toString(), schema.version().toString())};
    if (*stored < schema.version())
        return StoreError{StoreError::Kind::unsupported,
                          QStringLiteral("The record store %1 has the older schema %2, which this version cannot "
                                         "convert. It was left unchanged.")
                              .arg(shown(path), stored->toString())};

    QStringList checked{meta::table};
    QStringList sideTables;
    for (const auto& entity : schema.entities()) {
        const TableLayout layout = TableLayout::of(*entity);
        QStringList needed{layout.table};
        for (int attribute : layout.externalAttributes) {
            needed << layout.sideTable(*entity, attribute);
            sideTables << layout.sideTable(*entity, attribute);
        }
        for (const QString& table : needed) {
            if (!tables->contains(table))
                return StoreError{StoreError::Kind::notAStore,
                                  foreign + QStringLiteral(" (the table %1 is missing).").arg(table)};
        }
        const auto columns = texts(
            connection.db, QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(quoted(layout.table)), failed);
        if (!columns)
            return columns.error();
        for (const QString& column : layout.requiredColumns(*entity)) {
            if (!columns->contains(column))
                return StoreError{StoreError::Kind::notAStore,
                                  foreign +
                                      QStringLiteral(" (the column %1.%2 is missing).").arg(layout.table, column)};
        }
        checked << layout.table;
    }
    // Every table is checked page by page. Damage in a record table refuses
    // the file; damage in a side table of large values is only reported.
    for (const QString& table : checked) {
        const auto problems = texts(connection.db, QStringLiteral("PRAGMA quick_check(%1)").arg(quoted(table)), failed);
        if (!problems)
            return problems.error();
        if (problems->size() != 1 || problems->first() != QLatin1String("ok"))
            return StoreError{StoreError::Kind::corrupt, damaged + QStringLiteral(" (%1).").arg(problems->value(0))};
    }
    for (const QString& table : sideTables) {
        const auto problems = texts(connection.db, QStringLiteral("PRAGMA quick_check(%1)").arg(quoted(table)), failed);
        if (problems && problems->size() == 1 && problems->first() == QLatin1String("ok"))
            continue;
        // A full disk or another failure to read is no finding about the table.
        if (!problems && problems.error().kind != StoreError::Kind::corrupt)
            return problems.error();
        if (damagedParts)
            damagedParts->push_back(table);
    }
    if (keep) {
        sqlite3_close_v2(keep->release());
        keep->db = connection.release();
    }
    return StoreFileState::store;
}

} // namespace

Result<StoreFileState> checkStoreFile(const Schema& schema, const QString& path, Connection* keep,
                                      QStringList* damagedParts) {
    return inspect(schema, path, true, FileReading::shared, keep, damagedParts);
}

Result<StoreFileState> checkStoreFileForReading(const Schema& schema, const QString& path, FileReading reading,
                                                Connection* keep, QStringList* damagedParts) {
    return inspect(schema, path, false, reading, keep, damagedParts);
}

} // namespace platform::store
