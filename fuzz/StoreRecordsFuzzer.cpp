// Feeds arbitrary values to the records of a store that passes the file
// check, so that loading goes on past the file into every record kind. A
// store with one record of each kind, linked as the program links them, is
// made once; each input then overwrites its cells, column by column, with
// values of any storage class (integer, real, text, blob or null) and a few
// link columns with any row number, as a damaged or foreign file could hold
// them. The store is then checked, opened and loaded as at start, and every
// field of every record is read. Whatever the values, nothing crashes, and
// each reading gives a value of its kind.
#include "fuzz/FuzzSupport.h"
#include "platform/store/Container.h"
#include "platform/store/StoreFileCheck.h"
#include "records/CruiseRecord.h"
#include "records/Fetch.h"
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"
#include "records/StoreSchema.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cmath>
#include <vector>

namespace {

using platform::store::Configuration;
using platform::store::Container;

// One schema object serves the seeding, the file check and the opening, so all three work from the
// same definition. It is built on first use.
const platform::store::Schema& schema() {
    static const platform::store::Schema made = records::StoreSchema::schema();
    return made;
}

QString storePath() {
    return fuzzsupport::scratch().filePath(QStringLiteral("Wayvista.store"));
}

// The empty suffix removes the database itself, the others its rollback journal, write-ahead log
// and shared-memory file. Removing a file that is not there does no harm.
void removeStore(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// One place with two visits, a photo on the first, a home and a cruise.
QByteArray seededStore() {
    const QString path = storePath();
    removeStore(path);
    {
        // The container goes out of scope before the file is read below. Only the main file's
        // bytes are returned, so anything still waiting in a log beside it would be missing from
        // every later input.
        Configuration configuration;
        configuration.filePath = path;
        auto container = Container::open(schema(), configuration);
        fuzzsupport::check(container.ok());
        platform::store::Context& context = (*container)->mainContext();
        records::PlaceRecord place(QStringLiteral("zoo-lincoln-park"));
        place.setWantToGo(true);
        fuzzsupport::check(context.insert(place).ok());
        records::VisitEntry first(sitemere::Date::now());
        first.setNote(QStringLiteral("Lions"));
        first.setRating(4);
        fuzzsupport::check(first.setRecord(place).ok());
        // This visit has no date, no note and no photo, so the seed also holds the unset form of
        // those fields.
        records::VisitEntry second(std::nullopt);
        fuzzsupport::check(second.setRecord(place).ok());
        records::VisitPhoto photo(QByteArray("\xff\xd8\xff", 3), QByteArray("\xff\xd8\xff", 3));
        fuzzsupport::check(photo.setVisit(first).ok());
        fuzzsupport::check(context.insert(records::HomeSetting(QStringLiteral("Chicago"), 41.9, -87.6)).ok());
        sitemere::Cruise cruise;
        cruise.name = QStringLiteral("Fjords");
        fuzzsupport::check(context.insert(records::CruiseRecord(cruise)).ok());
        fuzzsupport::check(context.save().ok());
    }
    QFile file(path);
    fuzzsupport::check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Names are kept as bytes because they are spliced into SQL text, where a table or column name
// cannot be a bound parameter.
struct Column {
    QByteArray table;
    QByteArray name;
};

// Lists the tables, leaving out SQLite's own, then asks for the columns of each one. The sort by
// name keeps the order steady, so the same input bytes pick the same column in every run.
std::vector<Column> columnsOf(sqlite3* db) {
    std::vector<Column> columns;
    sqlite3_stmt* tables = nullptr;
    fuzzsupport::check(
        sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name", -1,
            &tables, nullptr) == SQLITE_OK);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        // The name is copied at once: SQLite's pointer holds only until the statement is stepped
        // again or finalized.
        const QByteArray table(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        sqlite3_stmt* info = nullptr;
        fuzzsupport::check(sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + table + "\")").constData(), -1, &info,
                                              nullptr) == SQLITE_OK);
        // In a table_info row, field 0 is the column's position and field 1 its name.
        while (sqlite3_step(info) == SQLITE_ROW)
            columns.push_back({table, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)))});
        sqlite3_finalize(info);
    }
    sqlite3_finalize(tables);
    return columns;
}

// Overwrites chosen cells with values of any storage class.
void overwrite(const QString& path, FuzzedDataProvider& input) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file fails here, instead of turning into an empty database
    // with no columns to choose from.
    fuzzsupport::check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                       SQLITE_OK);
    // Read on the first call only. This holds because each input starts from the same seeded
    // bytes, and updating cells adds or drops no column.
    static const std::vector<Column> columns = columnsOf(db);
    // One transaction around all the updates saves a commit for each of them, which would slow
    // every input.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Each round takes at least one byte to choose a column, so the loop ends. An input that runs
    // out within a round gets the lowest value of each range: spent right after the column choice,
    // it sets every row of that column to the smallest 64-bit integer.
    while (input.remaining_bytes() > 0) {
        const Column& column = columns[input.ConsumeIntegralInRange<std::size_t>(0, columns.size() - 1)];
        // A number that no row has is no error: the UPDATE then matches nothing and changes
        // nothing.
        const auto rowid = input.ConsumeIntegralInRange<int>(0, 3); // 0: every row
        const QByteArray sql = "UPDATE \"" + column.table + "\" SET \"" + column.name + "\" = ?" +
                               (rowid ? " WHERE rowid = " + QByteArray::number(rowid) : QByteArray());
        sqlite3_stmt* update = nullptr;
        fuzzsupport::check(sqlite3_prepare_v2(db, sql.constData(), -1, &update, nullptr) == SQLITE_OK);
        switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            sqlite3_bind_int64(update, 1, input.ConsumeIntegral<sqlite3_int64>());
            break;
        // Values from -2 to 6 fall on and just beside the seed's row numbers, so a link column can
        // point at another record, or at none. A random 64-bit number would hardly ever do so.
        case 1:
            sqlite3_bind_int64(update, 1, input.ConsumeIntegralInRange<sqlite3_int64>(-2, 6));
            break;
        case 2:
            sqlite3_bind_double(update, 1, input.ConsumeFloatingPoint<double>());
            break;
        case 3: {
            const std::string text = input.ConsumeRandomLengthString(64);
            // The length is passed, so a zero byte inside the text does not end it.
            // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the string
            // is gone by the time the statement is stepped after the switch.
            sqlite3_bind_text(update, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const std::string blob = input.ConsumeRandomLengthString(64);
            sqlite3_bind_blob(update, 1, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(update, 1);
            break;
        }
        // A value a column's constraints refuse is simply not written.
        sqlite3_step(update);
        // A statement left open would make the sqlite3_close below answer busy and fail its check.
        sqlite3_finalize(update);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    fuzzsupport::check(sqlite3_close(db) == SQLITE_OK);
}

// There is no result to compare: the conversion is run so that whatever number was stored as a
// date goes through the date arithmetic.
void checkDate(const sitemere::Date& date) {
    (void)date.toDateTime();
}

// Follows the links down from places to visits to photos, then fetches kinds on their own. A fetch
// that fails is passed over, since damaged values may rightly be refused. Most values are read and
// dropped, as the reading itself is the test.
void readEveryField(platform::store::Context& context) {
    if (auto places = records::fetch<records::PlaceRecord>(context, records::PlaceRecord::byCreated())) {
        for (const records::PlaceRecord& place : *places) {
            (void)place.placeID();
            (void)place.wantToGo();
            if (auto since = place.wantSince())
                checkDate(*since);
            checkDate(place.created());
            (void)place.summary();
            for (const records::VisitEntry& visit : place.sortedVisits()) {
                // A visit reached through its place must also find a place when asked from its own
                // side, whatever was written to the link column. The photos below are held to the
                // same rule.
                fuzzsupport::check(visit.record().has_value());
                (void)visit.id();
                if (auto date = visit.date())
                    checkDate(*date);
                (void)visit.note();
                (void)visit.rating();
                checkDate(visit.created());
                for (const records::VisitPhoto& photo : visit.sortedPhotos()) {
                    fuzzsupport::check(photo.visit().has_value());
                    (void)photo.id();
                    (void)photo.imageData();
                    (void)photo.thumbnail();
                    checkDate(photo.created());
                }
            }
        }
    }
    // Visits and photos whose parent link is damaged are fetched alone too.
    if (auto visits = records::fetch<records::VisitEntry>(context)) {
        for (const records::VisitEntry& visit : *visits) {
            (void)visit.record();
            (void)visit.photos();
        }
    }
    if (auto photos = records::fetch<records::VisitPhoto>(context)) {
        for (const records::VisitPhoto& photo : *photos) {
            (void)photo.visit();
            (void)photo.imageData();
        }
    }
    // Homes and cruises are not reached through any place, so this fetch and the next are where
    // their fields are read.
    if (auto homes = records::fetch<records::HomeSetting>(context, records::HomeSetting::newestFirst())) {
        for (const records::HomeSetting& home : *homes) {
            (void)home.name();
            (void)home.latitude();
            (void)home.longitude();
            checkDate(home.updated());
        }
    }
    if (auto cruises = records::fetch<records::CruiseRecord>(context, records::CruiseRecord::newestFirst())) {
        for (const records::CruiseRecord& cruise : *cruises) {
            (void)cruise.cruise();
            (void)cruise.cruiseID();
            (void)cruise.routeData();
            checkDate(cruise.created());
            checkDate(cruise.updated());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made before the path is cleared and rewritten below, because seeding uses the same path.
    // Later inputs write these bytes back, so no damage carries over from one input to the next.
    static const QByteArray seeded = seededStore();
    const QString path = storePath();
    // A log or journal left by the previous input could otherwise be replayed into the fresh copy.
    removeStore(path);
    fuzzsupport::writeFile(path, seeded);
    FuzzedDataProvider input(data, size);
    overwrite(path, input);

    // Refusing the file is a good outcome, here and at the opening below; only a store that passes
    // both is loaded.
    const auto state = platform::store::checkStoreFile(schema(), path);
    if (!state.ok())
        return 0;
    Configuration configuration;
    configuration.filePath = path;
    auto container = Container::open(schema(), configuration);
    if (!container.ok())
        return 0;
    platform::store::Context& context = (*container)->mainContext();
    // All five kinds are loaded before any field is read, and a load that fails ends the input
    // without reading.
    if (context
            .load({records::PlaceRecord::entityName, records::VisitEntry::entityName, records::VisitPhoto::entityName,
                   records::HomeSetting::entityName, records::CruiseRecord::entityName})
            .ok())
        readEveryField(context);
    return 0;
}
