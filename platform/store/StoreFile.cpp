// Opening a store: check an existing file without writing to it, then open it
// for writing with the durability settings; a new store is built under a
// temporary name and moved into place whole. A store that cannot be written
// is only checked, and read through the connection that checked it.
#include "platform/defaults/PrivateFolder.h"
#include "platform/store/Database.h"
#include "platform/store/NewStoreFile.h"
#include "platform/store/StoreFileCheck.h"
#include "platform/store/StoreFileKinds.h"
#include "platform/store/StoreMeta.h"
#include "platform/store/TableLayout.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace platform::store {

namespace {

Status createTables(Database& db, const Schema& schema) {
    Status status = db.execute(QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
                                   .arg(quoted(meta::table)));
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

// Write-ahead log, synced on every commit: a crash after a save returned
// loses nothing.
Status prepareForWriting(Database& db) {
    const auto mode =
        texts(db.handle(), QStringLiteral("PRAGMA journal_mode=WAL"),
              QStringLiteral("The record store %1 could not be prepared for writing").arg(shown(db.path())));
    if (!mode)
        return mode.error();
    if (mode->value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return StoreError{
            StoreError::Kind::io,
            QStringLiteral("The record store %1 could not use its write-ahead log.").arg(shown(db.path()))};
    for (const char* pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        const Status status = db.execute(QString::fromLatin1(pragma));
        if (!status)
            return status.error();
    }
    return success();
}

} // namespace

Result<std::shared_ptr<Database>> Database::openConnection(const QString& path, bool create) {
    Connection connection;
    // A connection is used from one thread (Database), so the engine need not
    // lock it around every call.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &connection.db, flags, nullptr);
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened,
                           QStringLiteral("The record store %1 could not be opened").arg(shown(path)));
    if (sqlite3_db_readonly(connection.db, "main") == 1)
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The record store %1 cannot be written.").arg(shown(path))};
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);
    sqlite3_extended_result_codes(connection.db, 1);
    std::shared_ptr<Database> db(new Database(connection.release(), path));
    const Status prepared = prepareForWriting(*db);
    if (!prepared)
        return prepared.error();
    return db;
}

// Reads only: it can neither change the file nor fold the write-ahead log
// into it, which stays the writing connection's work.
Result<std::unique_ptr<Database>> Database::openReader(const QString& path, FileReading reading) {
    Connection connection;
    const int opened = openForReading(path, reading, &connection.db);
    if (opened != SQLITE_OK)
        return engineError(connection.db, opened,
                           QStringLiteral("The record store %1 could not be opened").arg(shown(path)));
    sqlite3_busy_timeout(connection.db, busyTimeoutMs);
    sqlite3_extended_result_codes(connection.db, 1);
    return std::unique_ptr<Database>(new Database(connection.release(), path));
}

Status Database::buildNewStore(const Schema& schema, const QString& path) {
    auto db = openConnection(path, true);
    if (!db)
        return db.error();
    const Status status = initialise(**db, schema);
    if (!status)
        return status;
    return (*db)->close();
}

Result<std::shared_ptr<Database>> Database::openFile(const Schema& schema, const QString& path) {
    configureEngine();
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // The folders made for it are as private as the store.
    if (!defaults::makePrivateFolder(folder))
        return StoreError{
            StoreError::Kind::unwritable,
            QStringLiteral("The folder %1 for the record store could not be created.").arg(shown(folder))};
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable())
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The folder %1 of the record store cannot be written.").arg(shown(folder))};

    const Status kinds = checkStoreFileKinds(path);
    if (!kinds)
        return kinds.error();

    removeAbandonedNewStores(path);
    if (!file.exists()) {
        // Made whole elsewhere and moved in, so that a process killed while
        // making it leaves no half-made store behind. Another process that
        // got there first wins; its store is opened below.
        const Status made =
            makeNewStoreFile(path, [&schema](const QString& building) { return buildNewStore(schema, building); });
        if (!made)
            return made.error();
    }

    const QFileInfo existing(path);
    if (!existing.isReadable())
        return StoreError{StoreError::Kind::unreadable,
                          QStringLiteral("The record store %1 cannot be read.").arg(shown(path))};
    if (!existing.isWritable())
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The record store %1 cannot be written.").arg(shown(path))};
    Connection checked;
    QStringList damagedParts;
    const auto state = checkStoreFile(schema, path, &checked, &damagedParts);
    if (!state)
        return state.error();

    auto db = openConnection(path, false);
    if (!db)
        return db.error();
    (*db)->m_damagedParts = damagedParts;
    // The check's connection goes on as the first reader, sparing the first
    // reading ahead a connection of its own and its reading of the schema.
    if (checked.db)
        (*db)->giveBackReader(std::unique_ptr<Database>(new Database(checked.release(), path)));
    // A database without tables (an empty file, or one whose making was cut
    // short by an earlier version of the program) becomes a new store.
    if (*state == StoreFileState::empty) {
        const Status status = initialise(**db, schema);
        if (!status)
            return status.error();
    }
    return db;
}

Result<std::shared_ptr<Database>> Database::openFileForReading(const Schema& schema, const QString& path) {
    configureEngine();
    const Status kinds = checkStoreFileKinds(path);
    if (!kinds)
        return kinds.error();
    const QFileInfo file(path);
    if (!file.exists())
        return StoreError{StoreError::Kind::unreadable,
                          QStringLiteral("There is no record store at %1 to read.").arg(shown(path))};
    if (!file.isReadable())
        return StoreError{StoreError::Kind::unreadable,
                          QStringLiteral("The record store %1 cannot be read.").arg(shown(path))};
    // Too short to hold even the engine's header, the file holds no record.
    // The engine would take it for an empty database and, closing, delete a
    // log left beside it: it is refused before anything opens it.
    constexpr qint64 headerBytes = 100;
    if (file.size() == 0)
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The record store %1 is empty and cannot be written.").arg(shown(path))};
    if (file.size() < headerBytes)
        return StoreError{StoreError::Kind::corrupt,
                          QStringLiteral("The record store %1 is damaged and was left unchanged.").arg(shown(path))};
    const FileReading reading = readingOfUnwritable(path);
    Connection checked;
    QStringList damagedParts;
    const auto state = checkStoreFileForReading(schema, path, reading, &checked, &damagedParts);
    if (!state)
        return state.error();
    // A database without tables would become a new store, which here
    // cannot be made.
    if (*state == StoreFileState::empty)
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("The record store %1 is empty and cannot be written.").arg(shown(path))};
    std::shared_ptr<Database> db(new Database(checked.release(), path));
    db->m_reading = reading;
    db->m_damagedParts = damagedParts;
    return db;
}

Result<std::shared_ptr<Database>> Database::openInMemory(const Schema& schema) {
    configureEngine();
    Connection connection;
    const int opened = sqlite3_open_v2(":memory:", &connection.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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
