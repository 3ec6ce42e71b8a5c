// make-store-seeds <folder>: writes the store file target's seeds, small
// stores of the program's own schema (page size 512) as the target reads
// them: a shape byte, then the database and the file beside it as two
// halves of one length. One store alone, as the program leaves it; one with
// the hot journal of a writer killed in a transaction; one with the log of
// a writer killed before a checkpoint. Each copy is taken while its writer
// still holds its transaction or its log, which is what a kill leaves.
#include "platform/store/Container.h"
#include "records/CruiseRecord.h"
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"
#include "records/StoreSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "make-store-seeds: %s failed\n", what);
    std::exit(1);
}

QByteArray read(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "reading a file");
    return file.readAll();
}

void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "make-store-seeds: %s: %s\n", sql, message);
        std::exit(1);
    }
}

sqlite3* open(const QString& path) {
    sqlite3* db = nullptr;
    require(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK, "opening the store");
    return db;
}

// A place with a visit and its photo, a home and a cruise, as the program
// writes them, in a file of 512-byte pages.
void makeStore(const QString& path) {
    {
        platform::store::Configuration configuration;
        configuration.filePath = path;
        auto container = platform::store::Container::open(records::StoreSchema::schema(), configuration);
        require(container.ok(), "making the store");
        platform::store::Context& context = (*container)->mainContext();
        records::PlaceRecord place(QStringLiteral("zoo:lincoln-park-zoo"));
        require(context.insert(place).ok(), "adding a place");
        records::VisitEntry visit(sitemere::Date::fromUnixSeconds(1'780'000'000));
        visit.setNote(QStringLiteral("Lions"));
        require(visit.setRecord(place).ok(), "adding a visit");
        records::VisitPhoto photo(QByteArray("\xff\xd8\xff", 3), QByteArray("\xff\xd8\xff", 3));
        require(photo.setVisit(visit).ok(), "adding a photo");
        require(context.insert(records::HomeSetting(QStringLiteral("Chicago"), 41.9, -87.6)).ok(), "adding a home");
        sitemere::Cruise cruise;
        cruise.name = QStringLiteral("Fjords");
        require(context.insert(records::CruiseRecord(cruise)).ok(), "adding a cruise");
        require(context.save().ok(), "saving");
    }
    sqlite3* db = open(path);
    execute(db, "PRAGMA journal_mode=DELETE");
    execute(db, "PRAGMA page_size=512");
    execute(db, "VACUUM");
    sqlite3_close(db);
}

void writeSeed(const QString& path, char shape, const QByteArray& database, const QByteArray& beside = {}) {
    const qsizetype half = std::max(database.size(), beside.size());
    QByteArray seed(1, shape);
    seed += beside.isNull() ? database : database.leftJustified(half, '\0') + beside.leftJustified(half, '\0');
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(seed) == seed.size(), "writing a seed");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-store-seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    require(QDir().mkpath(out.path()), "making the folder");
    QTemporaryDir scratch;
    require(scratch.isValid(), "making a scratch folder");
    const QString store = scratch.filePath(QStringLiteral("Wayvista.store"));
    makeStore(store);

    // Alone, in the log mode the program keeps its store in.
    {
        sqlite3* db = open(store);
        execute(db, "PRAGMA journal_mode=WAL");
        sqlite3_close(db);
        writeSeed(out.filePath(QStringLiteral("alone")), 0, read(store));
    }
    // A writer killed in a transaction that had already written pages: the
    // journal holds what they were.
    {
        sqlite3* db = open(store);
        execute(db, "PRAGMA journal_mode=DELETE");
        execute(db, "PRAGMA cache_size=1");
        execute(db, "BEGIN IMMEDIATE");
        execute(db, "CREATE TABLE unfinished(x)");
        execute(db, "INSERT INTO unfinished VALUES (zeroblob(3000))");
        writeSeed(out.filePath(QStringLiteral("hot-journal")), 1, read(store), read(store + "-journal"));
        execute(db, "ROLLBACK");
        sqlite3_close(db);
    }
    // A writer killed before its log was checkpointed.
    {
        sqlite3* db = open(store);
        execute(db, "PRAGMA journal_mode=WAL");
        execute(db, "PRAGMA wal_autocheckpoint=0");
        execute(db, "INSERT INTO _store_meta (key, value) VALUES ('logged', 'yes')");
        writeSeed(out.filePath(QStringLiteral("log")), 2, read(store), read(store + "-wal"));
        sqlite3_close(db);
    }
    return 0;
}
