/*
 * Checks that the counts of places, visits and cruises follow what is saved, not what is pending.
 * RecordCounts watches one context and emits a single signal for a save that changes a number. The
 * steps share one store, so each expected total builds on the saves before it.
 */
#include "StoreTestSupport.h"

#include "records/CruiseRecord.h"
#include "records/PlaceRecords.h"
#include "records/RecordCounts.h"

using namespace records;

namespace {
class RecordCountsTest : public storetest::TempHomeTest {};
} // namespace

TEST_F(RecordCountsTest, SignalsOnlyWhenASaveChangesANumber) {
    auto container = open();
    auto& context = container->mainContext();
    RecordCounts counts(context);
    struct {
        int n = 0;
        int count() const { return n; }
    } spy;
    QObject::connect(&counts, &RecordCounts::countsChanged, [&spy] { ++spy.n; });

    PlaceRecord record(QStringLiteral("p"));
    context.insert(record);
    VisitEntry visit(std::nullopt);
    ASSERT_TRUE(visit.setRecord(record));
    EXPECT_EQ(counts.visits(), 0); // nothing saved yet
    ASSERT_TRUE(context.save());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(counts.placeRecords(), 1);
    EXPECT_EQ(counts.visits(), 1);

    // A changed note rewrites a row but adds or removes none, so the signal count stays at 1.
    visit.setNote(QStringLiteral("only a note"));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(spy.count(), 1);

    context.insert(CruiseRecord(sitemere::Cruise{}));
    // The visit is not deleted by itself: it goes with its record, which takes visits from 1 to 0.
    ASSERT_TRUE(context.deleteObject(record));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(counts.placeRecords(), 0);
    EXPECT_EQ(counts.visits(), 0);
    EXPECT_EQ(counts.cruiseRecords(), 1);

    // A new context over the same file starts from the stored numbers.
    const auto other = container->makeContext();
    EXPECT_EQ(RecordCounts(*other).cruiseRecords(), 1);
}
