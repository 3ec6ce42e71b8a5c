/*
 * Checks that rolling back a context returns its objects, their links and its pending work to what
 * the file holds. Each test keeps hold of objects across the rollback and examines those same
 * objects afterwards, since callers may still have them in hand. The cases cover unsaved edits, a
 * save that the database refused, and objects saved before anything of their kind was fetched.
 */
#include "StoreTestSupport.h"

#include "records/Fetch.h"
#include "records/PlaceRecords.h"

using namespace records;
using platform::store::Context;
using platform::store::ObjectState;
using sitemere::Date;

namespace {

class RollbackTest : public storetest::TempHomeTest {};

// A failed fetch is reported as a test failure and gives an empty list, so the caller can go on
// without reading a missing result.
std::vector<PlaceRecord> places(Context& context) {
    auto fetched = fetch<PlaceRecord>(context, PlaceRecord::byCreated());
    EXPECT_TRUE(fetched.ok());
    return fetched ? *fetched : std::vector<PlaceRecord>{};
}

} // namespace

TEST_F(RollbackTest, EveryPendingChangeIsDroppedAndTheStoredStateComesBack) {
    auto container = open();
    auto& context = container->mainContext();
    PlaceRecord kept(QStringLiteral("kept"));
    kept.setCreated(Date{1});
    ASSERT_TRUE(context.insert(kept));
    VisitEntry visit(Date{100});
    ASSERT_TRUE(visit.setRecord(kept));
    ASSERT_TRUE(context.save());

    // Change a value, move the visit to a new record, and delete the old one.
    kept.setWantToGo(true);
    PlaceRecord added(QStringLiteral("added"));
    ASSERT_TRUE(context.insert(added));
    // The visit leaves kept before kept is deleted. Rollback therefore has to undo three tangled
    // steps: the value change, the move and the deletion.
    ASSERT_TRUE(visit.setRecord(added));
    ASSERT_TRUE(context.deleteObject(kept));
    VisitEntry newVisit(std::nullopt);
    ASSERT_TRUE(newVisit.setRecord(added));

    ASSERT_TRUE(context.rollback());
    EXPECT_FALSE(context.hasChanges());
    const auto stored = places(context);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored.front() == kept); // the same object, not a copy
    EXPECT_EQ(kept.state(), ObjectState::persistent);
    EXPECT_FALSE(kept.wantToGo());
    ASSERT_EQ(kept.visits().size(), 1u);
    EXPECT_TRUE(kept.visits().front() == visit);
    EXPECT_TRUE(visit.record() == kept);
    // An object that was never saved has no stored state to return to. It is detached from the
    // context, and its links to other objects are cut on both sides.
    EXPECT_EQ(added.state(), ObjectState::unattached);
    EXPECT_TRUE(added.visits().empty());
    EXPECT_FALSE(newVisit.record().has_value());

    // Nothing of the dropped changes reaches the file with the next save.
    kept.setPlaceID(QStringLiteral("renamed"));
    ASSERT_TRUE(context.save());
    auto reopened = container->makeContext();
    const auto fresh = places(*reopened);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh.front().placeID(), QStringLiteral("renamed"));
    EXPECT_FALSE(fresh.front().wantToGo());
    EXPECT_EQ(fresh.front().visits().size(), 1u);
}

TEST_F(RollbackTest, AfterAFailedSaveTheContextMatchesTheFile) {
    auto container = open();
    auto& context = container->mainContext();
    PlaceRecord record(QStringLiteral("p"));
    ASSERT_TRUE(context.insert(record));
    VisitEntry visit(std::nullopt);
    ASSERT_TRUE(visit.setRecord(record));

    storetest::RawFile file(storePath());
    // The trigger rejects visit rows only, so the save fails although the place row is acceptable.
    // The empty list after the rollback shows that the place did not stay behind, neither in the
    // file nor in the context.
    file.execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VisitEntry BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ASSERT_FALSE(context.save().ok());
    ASSERT_TRUE(context.rollback());
    EXPECT_TRUE(places(context).empty());
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(RollbackTest, ObjectsSavedBeforeTheirKindWasEverReadAreRolledBackToo) {
    auto container = open();
    auto& context = container->mainContext();
    // Nothing fetched yet: the whole graph goes in with its record.
    PlaceRecord record(QStringLiteral("p"));
    VisitEntry visit(Date{100});
    ASSERT_TRUE(visit.setRecord(record));
    VisitPhoto photo(QByteArray("image"), QByteArray("thumb"));
    ASSERT_TRUE(photo.setVisit(visit));
    // Only the record is inserted by hand; the visit and the photo come in through their links to
    // it.
    ASSERT_TRUE(context.insert(record));
    ASSERT_TRUE(context.save());

    visit.setNote(QStringLiteral("unsaved"));
    // Photo and visit are both edited without fetching, so the rollback must know their saved
    // values from the save alone.
    photo.setThumbnail(QByteArray("unsaved"));
    ASSERT_TRUE(context.rollback());
    EXPECT_EQ(visit.note(), QString());
    EXPECT_EQ(photo.thumbnail(), QByteArray("thumb"));
    ASSERT_EQ(record.visits().size(), 1u);
    EXPECT_TRUE(record.visits().front() == visit);
    ASSERT_EQ(visit.photos().size(), 1u);
    EXPECT_TRUE(visit.photos().front() == photo);
}
