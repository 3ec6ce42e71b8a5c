/*
 * Checks how a cruise turns into a stored record and back, both in memory and through a store file
 * that is closed and opened again. The ports travel together as one JSON route value, while name,
 * dates and status are held apart from it, so an unreadable route leaves the rest intact. Tests
 * that touch the disk save through the main context and then look again through a second container
 * or a raw connection to the same file.
 */
#include "StoreTestSupport.h"

#include "records/CruiseRecord.h"
#include "records/Fetch.h"

using namespace records;
using sitemere::Cruise;
using sitemere::CruisePort;
using sitemere::CruiseStatus;
using sitemere::Date;

namespace {

CruisePort port(const char* id, double latitude, double longitude) {
    return {QString::fromLatin1(id),
            QString::fromLatin1(id).toUpper(),
            QStringLiteral("NO"),
            QString(),
            latitude,
            longitude};
}

Cruise sampleCruise() {
    Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Fjords");
    cruise.ship = QStringLiteral("Aurora");
    cruise.line = QStringLiteral("North Line");
    // Both dates carry a fraction that a double holds exactly, so storage that rounded to whole
    // numbers would fail the equality check on reading back.
    cruise.startDate = Date{700'000'000.25};
    cruise.endDate = Date{700'600'000.5};
    cruise.start = port("bergen", 60.39, 5.32);
    cruise.end = port("oslo", 59.91, 10.75);
    // The calls are sorted neither by id nor by position, so a store that reordered them would be
    // noticed.
    cruise.calls = {port("geiranger", 62.1, 7.2), port("alesund", 62.47, 6.15), port("flam", 60.86, 7.11)};
    cruise.notes = QStringLiteral("Balcony");
    cruise.status = CruiseStatus::booked;
    return cruise;
}

class CruiseRecordTest : public storetest::TempHomeTest {};

} // namespace

TEST_F(CruiseRecordTest, ACruiseReadsBackAsItWasStored) {
    const Cruise cruise = sampleCruise();
    {
        // The inner scope destroys this container before the next one opens, so the cruise
        // compared below has to come from the file.
        auto container = open();
        container->mainContext().insert(CruiseRecord(cruise));
        ASSERT_TRUE(container->mainContext().save());
    }
    auto container = open();
    const auto stored = fetch<CruiseRecord>(container->mainContext());
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front().cruise(), cruise);
    EXPECT_EQ(stored->front().cruiseID(), cruise.id);
    EXPECT_EQ(stored->front().status(), QStringLiteral("booked"));
}

TEST_F(CruiseRecordTest, ACruiseWithoutPortsStoresAnEmptyCallList) {
    Cruise cruise;
    cruise.id = QUuid::createUuid();
    const CruiseRecord record(cruise);
    // The bytes are compared exactly: without ports there is no start or end key, but the calls
    // key stays with an empty list.
    EXPECT_EQ(record.routeData(), QByteArray(R"({"calls":[]})"));
    const Cruise back = record.cruise();
    EXPECT_FALSE(back.start);
    EXPECT_FALSE(back.end);
    EXPECT_TRUE(back.calls.empty());
}

TEST_F(CruiseRecordTest, StoredTextsReadBackSafely) {
    struct Case {
        QString status;
        std::optional<QByteArray> route;
        CruiseStatus expected;
    };
    // The routes are absent, empty, not JSON, and JSON whose calls is a number. Status matching is
    // exact: booked is known, while Booked and an empty text fall back to sailed.
    const std::vector<Case> cases{
        {QStringLiteral("booked"), std::nullopt, CruiseStatus::booked},
        {QStringLiteral("wishlist"), QByteArray(), CruiseStatus::wishlist},
        {QStringLiteral("Booked"), QByteArray("not json"), CruiseStatus::sailed},
        {QString(), QByteArray("{\"calls\":7}"), CruiseStatus::sailed},
    };
    const Cruise original = sampleCruise();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.status.toStdString());
        CruiseRecord record(original);
        record.setStatus(test.status);
        // The sample came with ports and calls, so the empty results below show that nothing of
        // the earlier route lingers.
        record.setRouteData(test.route);
        const Cruise back = record.cruise();
        EXPECT_EQ(back.status, test.expected);
        EXPECT_FALSE(back.start);
        EXPECT_TRUE(back.calls.empty());
        EXPECT_EQ(back.name, original.name);
        EXPECT_EQ(back.startDate, original.startDate);
    }
}

TEST_F(CruiseRecordTest, AStatusWrittenOutsideTheProgramReadsBackAsSailed) {
    {
        auto container = open();
        container->mainContext().insert(CruiseRecord(sampleCruise()));
        ASSERT_TRUE(container->mainContext().save());
    }
    storetest::RawFile(storePath()).execute(QStringLiteral("UPDATE CruiseRecord SET status='Booked'"));
    auto container = open();
    EXPECT_EQ(fetch<CruiseRecord>(container->mainContext())->front().cruise().status, CruiseStatus::sailed);
}

TEST_F(CruiseRecordTest, UpdateKeepsIdentityAndCreation) {
    const Date before = Date::now();
    CruiseRecord record(sampleCruise());
    const QUuid id = record.cruiseID();
    const Date created = record.created();
    // Moves the update time far back, so the check against before passes only if update() stamps
    // the record itself.
    record.setUpdated(Date{0});

    Cruise other = sampleCruise();
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("Other");
    other.calls.clear();
    record.update(other);
    EXPECT_EQ(record.cruiseID(), id);
    EXPECT_EQ(record.created(), created);
    EXPECT_GE(record.updated(), before);
    EXPECT_EQ(record.name(), QStringLiteral("Other"));
    EXPECT_TRUE(record.cruise().calls.empty());

    // Two records of one cruise are both kept.
    auto container = open();
    container->mainContext().insert(record);
    // This record carries the same cruise id as the first, so a uniqueness rule on that id would
    // break the save or the count of 2.
    container->mainContext().insert(CruiseRecord(record.cruise()));
    ASSERT_TRUE(container->mainContext().save());
    EXPECT_EQ(storetest::RawFile(storePath()).count(QStringLiteral("CruiseRecord")), 2);
}
