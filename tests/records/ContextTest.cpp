/*
 * Drives a store context through inserts, links, deletes, fetches and saves, and checks the
 * outcome both in memory and in the file. Objects start unattached and enter a context by
 * insertion or by being linked to an object already in one; a save then carries the pending
 * changes to disk. To tell stored state from remembered state, tests drop the container and open a
 * new one, make a second context, or count rows with raw SQL. The later tests also rewrite stored
 * ids and row ids between two containers, so that reading meets values a normal save would not
 * produce.
 */
#include "StoreTestSupport.h"

#include "records/Fetch.h"
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"

#include <functional>

using namespace records;
using platform::store::Context;
using sitemere::Date;
using storetest::RawFile;

namespace {

class ContextTest : public storetest::TempHomeTest {};

// A failed fetch is recorded as a test failure and answered with an empty list. EXPECT is used
// because ASSERT can only return from a function without a result, so a caller that goes straight
// to front() relies on the fetch having worked.
template <class Record>
std::vector<Record> all(Context& context) {
    auto fetched = fetch<Record>(context);
    EXPECT_TRUE(fetched.ok());
    return fetched ? *fetched : std::vector<Record>{};
}

// One place record with two visits, each with one photo, saved.
void saveRecordWithTwoVisits(Context& context) {
    PlaceRecord record(QStringLiteral("zoo-1"));
    ASSERT_TRUE(context.insert(record));
    for (int i = 0; i < 2; ++i) {
        VisitEntry visit(Date{1000.0 * i});
        // Neither the visit nor the photo is inserted by hand: linking to an object already in the
        // context brings them in. The record must therefore be inserted first, then the visit
        // linked to it, then the photo to the visit.
        ASSERT_TRUE(visit.setRecord(record));
        VisitPhoto photo(QByteArray("image"), QByteArray("thumb"));
        ASSERT_TRUE(photo.setVisit(visit));
    }
    ASSERT_TRUE(context.save());
}

struct Rows {
    qint64 places, visits, photos;
    bool operator==(const Rows&) const = default;
};

// Counts what the file holds, so changes still pending in a context do not show up here.
Rows rowsIn(const QString& path) {
    RawFile file(path);
    return {file.count(QStringLiteral("PlaceRecord")), file.count(QStringLiteral("VisitEntry")),
            file.count(QStringLiteral("VisitPhoto"))};
}

} // namespace

TEST_F(ContextTest, DeletesFollowTheLinksAndReachTheFile) {
    struct Case {
        const char* name;
        std::function<void(Context&)> change;
        Rows expected;
    };
    // Expected counts are places, visits, photos. Deletion runs down the links and not up: from
    // {1, 2, 2}, deleting the record empties all three tables, deleting one visit takes its photo
    // along and gives {1, 1, 1}, and deleting one photo leaves both visits. The first case shows
    // the starting counts and that saving without changes succeeds.
    const std::vector<Case> cases{
        {"nothing", [](Context&) {}, {1, 2, 2}},
        {"the record", [](Context& c) { ASSERT_TRUE(c.deleteObject(all<PlaceRecord>(c).front())); }, {0, 0, 0}},
        {"one visit",
         [](Context& c) {
             const PlaceRecord record = all<PlaceRecord>(c).front();
             ASSERT_TRUE(c.deleteObject(record.visits().front()));
             EXPECT_EQ(record.visits().size(), 1u); // before any save
         },
         {1, 1, 1}},
        {"one photo",
         [](Context& c) {
             const VisitEntry visit = all<VisitEntry>(c).front();
             ASSERT_TRUE(c.deleteObject(visit.photos().front()));
             EXPECT_TRUE(visit.photos().empty());
         },
         {1, 2, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString file = path(QString::fromLatin1(test.name) + QStringLiteral(".store"));
        {
            // The first container is gone before the second opens, so the change acts on objects
            // read from the file and not on those just inserted. Each case has a file of its own,
            // named after it, and starts from the same rows.
            auto container = open(file);
            saveRecordWithTwoVisits(container->mainContext());
        }
        {
            auto container = open(file);
            test.change(container->mainContext());
            ASSERT_TRUE(container->mainContext().save());
        }
        EXPECT_EQ(rowsIn(file), test.expected);
    }
}

TEST_F(ContextTest, AVisitMovedOffARecordSurvivesTheRecordsDeletion) {
    {
        auto container = open();
        auto& context = container->mainContext();
        PlaceRecord keep(QStringLiteral("a")), duplicate(QStringLiteral("a"));
        context.insert(keep);
        context.insert(duplicate);
        VisitEntry visit(Date{5.0});
        ASSERT_TRUE(visit.setRecord(duplicate));
        ASSERT_TRUE(context.save());
    }
    auto container = open();
    auto& context = container->mainContext();
    // The unsorted fetch is expected to give the rows in insert order, which is what makes the
    // second one the record holding the visit.
    const auto records = all<PlaceRecord>(context);
    ASSERT_EQ(records.size(), 2u); // the same place id twice is accepted
    const PlaceRecord& keep = records[0];
    const PlaceRecord& duplicate = records[1];
    VisitEntry visit = duplicate.visits().at(0);

    // Setting the link updates the lists of both records at once, without a save. The move has to
    // come before the deletion, because a visit still linked to the duplicate would be deleted
    // with it.
    ASSERT_TRUE(visit.setRecord(keep));
    EXPECT_EQ(keep.visits().size(), 1u);
    EXPECT_TRUE(duplicate.visits().empty());
    ASSERT_TRUE(context.deleteObject(duplicate));
    ASSERT_TRUE(context.save());

    EXPECT_EQ(rowsIn(storePath()), (Rows{1, 1, 0}));
    // A second container reads the link back from the file, so the result does not depend on the
    // lists the first one holds in memory.
    auto reopened = open();
    const auto kept = all<PlaceRecord>(reopened->mainContext());
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].visits().size(), 1u);
    EXPECT_EQ(kept[0].visits()[0].date(), Date{5.0});
}

TEST_F(ContextTest, InitialisersDoNotInsert) {
    auto container = open();
    auto& context = container->mainContext();
    const PlaceRecord record(QStringLiteral("x"));
    const VisitEntry visit(std::nullopt);
    EXPECT_FALSE(context.hasChanges());
    EXPECT_TRUE(all<PlaceRecord>(context).empty());
    // Getters also work on an object outside a context and answer with empty lists, false, zero or
    // no value.
    EXPECT_EQ(record.state(), platform::store::ObjectState::unattached);
    EXPECT_TRUE(record.visits().empty());
    EXPECT_FALSE(record.wantToGo());
    EXPECT_FALSE(record.wantSince());
    EXPECT_TRUE(visit.note().isEmpty());
    EXPECT_EQ(visit.rating(), 0);
    EXPECT_FALSE(visit.record());
}

TEST_F(ContextTest, FetchesSeePendingChangesAndSortStably) {
    auto container = open();
    auto& context = container->mainContext();
    std::vector<PlaceRecord> made;
    // The two equal dates test stability. Sorted, 30, 10, 20, 10 becomes made[1], made[3],
    // made[2], made[0]: the tied pair keeps its insert order.
    for (double created : {30.0, 10.0, 20.0, 10.0}) {
        PlaceRecord record(QString::number(created));
        record.setCreated(Date{created});
        context.insert(record);
        // Copies refer to one shared object, so changing made[1] further down changes what the
        // context holds.
        made.push_back(record);
    }
    EXPECT_EQ(all<PlaceRecord>(context), made); // unsaved inserts, in insert order

    const auto sorted = fetch<PlaceRecord>(context, PlaceRecord::byCreated());
    ASSERT_TRUE(sorted.ok());
    EXPECT_EQ(*sorted, (std::vector<PlaceRecord>{made[1], made[3], made[2], made[0]}));

    // After this save the rows are in the file, and the next fetch has to lay the unsaved deletion
    // and the new date over them: made[0] drops out and made[1], now at 40, moves behind 10 and
    // 20.
    ASSERT_TRUE(context.save());
    ASSERT_TRUE(context.deleteObject(made[0]));
    made[1].setCreated(Date{40.0});
    const auto afterChanges = fetch<PlaceRecord>(context, PlaceRecord::byCreated());
    EXPECT_EQ(*afterChanges, (std::vector<PlaceRecord>{made[3], made[2], made[1]}));

    // One object per row: a second fetch hands out the same objects.
    EXPECT_EQ(all<PlaceRecord>(context), all<PlaceRecord>(context));
    const auto elsewhere = container->makeContext();
    EXPECT_FALSE(all<PlaceRecord>(*elsewhere)[0] == all<PlaceRecord>(context)[0]);
}

TEST_F(ContextTest, NewestHomeComesFirst) {
    auto container = open();
    auto& context = container->mainContext();
    // The older home is inserted first, so insert order alone would put the wrong one in front.
    // Nothing is saved, so the sort works on pending objects.
    HomeSetting older(QStringLiteral("Old"), 1, 2), newer(QStringLiteral("New"), 3, 4);
    older.setUpdated(Date{100});
    newer.setUpdated(Date{200});
    context.insert(older);
    context.insert(newer);
    const auto homes = fetch<HomeSetting>(context, HomeSetting::newestFirst());
    ASSERT_TRUE(homes.ok());
    EXPECT_EQ(homes->front().name(), QStringLiteral("New"));
}

TEST_F(ContextTest, AFailedSaveWritesNothingAndKeepsTheChanges) {
    auto container = open();
    auto& context = container->mainContext();
    PlaceRecord record(QStringLiteral("p"));
    context.insert(record);
    VisitEntry visit(std::nullopt);
    ASSERT_TRUE(visit.setRecord(record));

    RawFile file(storePath());
    // With its table renamed, the visit cannot be written while the record still could be. The
    // zero count of records below shows that a save is all or nothing.
    file.execute(QStringLiteral("ALTER TABLE VisitEntry RENAME TO Away"));
    const auto failed = context.save();
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().message.isEmpty());
    EXPECT_EQ(file.count(QStringLiteral("PlaceRecord")), 0);
    EXPECT_TRUE(context.hasChanges());

    file.execute(QStringLiteral("ALTER TABLE Away RENAME TO VisitEntry"));
    // The same pending changes are saved again without being made anew, which works only because
    // the failed attempt kept them.
    ASSERT_TRUE(context.save());
    EXPECT_EQ(rowsIn(storePath()), (Rows{1, 1, 0}));
}

TEST_F(ContextTest, ValuesRoundTripExactlyAndPhotoBytesLoadOnDemand) {
    // Near 736,000,000 neighbouring doubles lie about 0.00000012 apart, so the value is lost if it
    // is stored as a float or as text with too few digits. The comparisons below are exact.
    const Date precise{736'000'000.123456789};
    const QByteArray image(256 * 1024, 'j');
    {
        auto container = open();
        auto& context = container->mainContext();
        PlaceRecord record(QStringLiteral("p"));
        record.setWantSince(precise);
        context.insert(record);
        VisitEntry visit(precise);
        visit.setNote(QStringLiteral("Sunny, \"quoted\" and ünïcode"));
        visit.setRating(4);
        ASSERT_TRUE(visit.setRecord(record));
        VisitPhoto photo(image, QByteArray("t"));
        ASSERT_TRUE(photo.setVisit(visit));
        ASSERT_TRUE(context.save());
    }
    auto container = open();
    const VisitEntry visit = all<VisitEntry>(container->mainContext()).front();
    EXPECT_EQ(visit.date(), precise);
    EXPECT_EQ(visit.record()->wantSince(), precise);
    EXPECT_EQ(visit.note(), QStringLiteral("Sunny, \"quoted\" and ünïcode"));
    EXPECT_EQ(visit.rating(), 4);

    const VisitPhoto photo = visit.photos().front();
    const int imageField = photo.entity().attributeIndex(QStringLiteral("imageData"));
    // The flag has to be read before imageData() is called, since that call loads the bytes and
    // sets it.
    EXPECT_FALSE(photo.data()->loaded[size_t(imageField)]);
    EXPECT_EQ(photo.thumbnail(), QByteArray("t"));
    EXPECT_EQ(photo.imageData(), image);
    EXPECT_TRUE(photo.data()->loaded[size_t(imageField)]);
}

TEST_F(ContextTest, MisuseIsRefusedWithAnError) {
    auto container = open();
    auto other = container->makeContext();
    PlaceRecord here(QStringLiteral("h"));
    VisitEntry there(std::nullopt);
    container->mainContext().insert(here);
    other->insert(there);
    // The two objects belong to different contexts. A link across contexts is refused, and so is
    // deleting an object through a context it does not belong to; both are answered as errors in
    // the result.
    EXPECT_FALSE(there.setRecord(here).ok());
    EXPECT_FALSE(other->deleteObject(here).ok());

    ASSERT_TRUE(container->mainContext().deleteObject(here));
    // A deleted object cannot be inserted again, even though the deletion has not been saved. An
    // unknown kind, next, gives an error and not an empty list.
    EXPECT_FALSE(container->mainContext().insert(here).ok());
    EXPECT_FALSE(container->mainContext().fetch(QStringLiteral("Nothing")).ok());
}

TEST_F(ContextTest, CountsSeePendingDeletionsOfKindsNeverFetched) {
    auto container = open();
    auto& context = container->mainContext();
    HomeSetting home(QStringLiteral("Home"), 1, 2);
    ASSERT_TRUE(context.insert(home));
    ASSERT_TRUE(context.save());
    ASSERT_TRUE(context.deleteObject(home));
    // The file still holds one row here, so the pending deletion must be taken off the stored
    // count. The count has to come before all(), which fetches the kind and would end the
    // situation being tested.
    const auto counted = context.fetchCount(HomeSetting::entityName);
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(*counted, 0);
    EXPECT_EQ(*counted, int(all<HomeSetting>(context).size()));
}

// Ids are read from the engine's text without a QString in between: every
// form of stored text reads as the text's own parse always gave.
TEST_F(ContextTest, StoredIdTextReadsAsItsParse) {
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The plain, braced and upper-case spellings parse; the others give a null id. The last has
    // the right length of 36 characters but takes 37 bytes in UTF-8, so a reader going by bytes
    // and one going by characters see different lengths.
    const QString cases[] = {id,           QLatin1Char('{') + id + QLatin1Char('}'),
                             id.toUpper(), QStringLiteral("not an id"),
                             QString(),    id.left(35) + QStringLiteral("é")};
    {
        auto container = open();
        saveRecordWithTwoVisits(container->mainContext());
    }
    for (const QString& text : cases) {
        // Without a WHERE clause both visits get the same text, and two equal ids are still read
        // as two visits. The temporary connection ends with this statement, before the container
        // opens the file.
        RawFile(storePath()).execute(QStringLiteral("UPDATE \"VisitEntry\" SET \"id\"='%1'").arg(text));
        auto container = open();
        const auto visits = all<VisitEntry>(container->mainContext());
        ASSERT_EQ(visits.size(), 2u);
        EXPECT_EQ(visits.front().id(), QUuid::fromString(text)) << text.toStdString();
        // The comparison above would also hold if both sides were null, so this pins down which
        // spellings must give a real id.
        EXPECT_EQ(visits.front().id().isNull(), text != cases[0] && text != cases[1] && text != cases[2]);
    }
}

// An object keeps one loaded and one changed flag per attribute inline for
// the first 64 attributes and in a list past them: an external value past
// the 64th loads on demand and is written when changed, like any other.
TEST_F(ContextTest, AnEntityWithMoreThan64AttributesKeepsItsExternalValuesApart) {
    using namespace platform::store;
    Entity wide{QStringLiteral("Wide"), {}, {}};
    for (int i = 0; i < 70; ++i)
        wide.attributes.push_back({QStringLiteral("a%1").arg(i), AttributeType::integer, false, false, {}});
    // Indices count from 0, so 63 is the last attribute with inline flags: 3 lies before the
    // boundary and 66 past it.
    for (const int external : {3, 66})
        wide.attributes[size_t(external)] = {
            QStringLiteral("blob%1").arg(external), AttributeType::bytes, true, true, {}};
    auto schema = Schema::make({1, 0, 0}, {wide});
    ASSERT_TRUE(schema.ok());
    auto opened = Container::open(*schema, {Configuration::Storage::onDisk, path(QStringLiteral("wide.store")), false});
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    auto container = std::move(opened).value();
    {
        Model object(schema->entity(QStringLiteral("Wide")));
        object.setValue(65, qint64(65));
        object.setValue(66, QByteArray("far"));
        object.setValue(3, QByteArray("near"));
        ASSERT_TRUE(container->mainContext().insert(object));
        ASSERT_TRUE(container->mainContext().save());
    }
    // Each call uses a new context, so values and flags come from the file. The context is
    // returned with the object to keep it alive for the on-demand loads and the save that follow.
    const auto read = [&] {
        auto context = container->makeContext();
        auto fetched = context->fetch(QStringLiteral("Wide"));
        EXPECT_TRUE(fetched.ok() && fetched->size() == 1u);
        return std::make_pair(std::move(context), fetched ? fetched->front() : Model());
    };
    auto [context, object] = read();
    EXPECT_FALSE(object.data()->loaded[66]);
    EXPECT_FALSE(object.data()->loaded[3]);
    EXPECT_TRUE(object.data()->loaded[65]);
    EXPECT_EQ(object.value(65), Value(qint64(65)));
    EXPECT_EQ(object.value(66), Value(QByteArray("far")));
    EXPECT_TRUE(object.data()->loaded[66]);
    // Loading one external value leaves the other unloaded, on the far side of the boundary.
    EXPECT_FALSE(object.data()->loaded[3]);

    object.setValue(66, QByteArray("farther"));
    ASSERT_TRUE(context->save());
    auto [again, reread] = read();
    EXPECT_EQ(reread.value(66), Value(QByteArray("farther")));
    // This value was never loaded in the context that saved the change to 66, so the save must
    // leave an unloaded value as stored and not write it out as empty.
    EXPECT_EQ(reread.value(3), Value(QByteArray("near")));
}

// Row ids at the far ends of their range, as a damaged or hostile file may
// hold them: a visit naming a row id far above the records' finds none, and
// reading never steps outside the table of row ids.
TEST_F(ContextTest, ReadVisitsNamingRowIdsAtTheEndsOfTheRangeFindNoRecord) {
    const QString file = path(QStringLiteral("extremes.store"));
    {
        auto container = open(file);
        auto& context = container->mainContext();
        for (int i = 0; i < 4; ++i) {
            PlaceRecord record(QStringLiteral("place-%1").arg(i));
            ASSERT_TRUE(context.insert(record));
            VisitEntry visit(Date{double(i)});
            ASSERT_TRUE(visit.setRecord(record));
        }
        ASSERT_TRUE(context.save());
    }
    {
        RawFile raw(file);
        // Both tables shift by the same amount, so the links still match. A row id of 1 becomes
        // -9223372036854775806, close to the lowest 64-bit value.
        raw.execute(QStringLiteral("UPDATE \"PlaceRecord\" SET \"_pk\"=\"_pk\"-9223372036854775807"));
        raw.execute(QStringLiteral("UPDATE \"VisitEntry\" SET \"record\"=\"record\"-9223372036854775807"));
        // Has to follow the shift, which would turn this value into 0. Its distance from a row id
        // of -9223372036854775806 is 18446744073709551613, more than a signed 64-bit number holds,
        // so a plain subtraction would overflow.
        raw.execute(QStringLiteral("UPDATE \"VisitEntry\" SET \"record\"=9223372036854775807 WHERE \"_pk\"=(SELECT "
                                   "max(\"_pk\") FROM \"VisitEntry\")"));
    }
    auto container = open(file);
    const auto visits = all<VisitEntry>(container->mainContext());
    ASSERT_EQ(visits.size(), 4u);
    // One visit has lost its record; the other three must still find theirs at the low end.
    EXPECT_EQ(std::count_if(visits.begin(), visits.end(), [](const VisitEntry& v) { return !v.record(); }), 1);
}

// Visits find their records whether the records' row ids lie close together
// (found by table) or far apart (found by search), keep their stored order
// in each record's list, and one naming a record that is not there stays
// without one.
TEST_F(ContextTest, ReadVisitsFindTheirRecordsWhateverTheRowIds) {
    for (const int spread : {1, 1000}) {
        const QString file = path(QStringLiteral("spread%1.store").arg(spread));
        {
            auto container = open(file);
            auto& context = container->mainContext();
            for (int i = 0; i < 20; ++i) {
                PlaceRecord record(QStringLiteral("place-%1").arg(i));
                ASSERT_TRUE(context.insert(record));
                // Records get one, two or three visits in turn, and the date encodes record and
                // position: record 7 has two visits, dated 70 and 71.
                for (int v = 0; v < 1 + i % 3; ++v) {
                    VisitEntry visit(Date{double(i * 10 + v)});
                    ASSERT_TRUE(visit.setRecord(record));
                }
            }
            ASSERT_TRUE(context.save());
        }
        {
            RawFile raw(file);
            // Records and links are multiplied alike and so still match. A spread of 1 leaves the
            // row ids as they are, while 1000 turns 1, 2, 3 into 1000, 2000, 3000.
            raw.execute(QStringLiteral("UPDATE \"PlaceRecord\" SET \"_pk\"=\"_pk\"*%1").arg(spread));
            raw.execute(QStringLiteral("UPDATE \"VisitEntry\" SET \"record\"=\"record\"*%1").arg(spread));
            raw.execute(QStringLiteral(
                "UPDATE \"VisitEntry\" SET \"record\"=987654 WHERE \"_pk\"=(SELECT max(\"_pk\") FROM \"VisitEntry\")"));
        }
        auto container = open(file);
        int linked = 0;
        for (const PlaceRecord& record : all<PlaceRecord>(container->mainContext())) {
            // The index comes from the id, "place-19" giving 19, so the check does not depend on
            // the order in which records are fetched.
            const int i = record.placeID().mid(6).toInt();
            std::vector<double> dates;
            for (const VisitEntry& visit : record.visits()) {
                EXPECT_EQ(visit.record()->placeID(), record.placeID());
                dates.push_back(visit.date()->secondsSinceReference);
                ++linked;
            }
            std::vector<double> expected;
            for (int v = 0; v < 1 + i % 3; ++v)
                expected.push_back(i * 10 + v);
            // Record 19 was given 190 and 191; the visit relinked above is the last one saved, so
            // only 190 remains.
            if (i == 19)
                expected.pop_back(); // its last visit names a record that is not there
            EXPECT_EQ(dates, expected) << spread << " " << i;
        }
        // Records 0 to 17 make six rounds of 1 + 2 + 3 visits, 36 in all; records 18 and 19 add 1
        // and 2, giving 39, less the one whose record is not there.
        EXPECT_EQ(linked, 39 - 1) << spread;
        const auto visits = all<VisitEntry>(container->mainContext());
        EXPECT_EQ(std::count_if(visits.begin(), visits.end(), [](const VisitEntry& v) { return !v.record(); }), 1)
            << spread;
    }
}
