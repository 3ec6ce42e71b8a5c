/*
 * Drives the model's write operations (visits, photo marks, want-to-go, home and cruises) against
 * a real store file. A typical test reloads the model, makes a change, then compares the toast,
 * the model's own records and log, and what a fresh context reads back from the file. Save
 * failures are provoked in the store itself, with SQL triggers or a full disk, so the model has to
 * undo work it has already begun. A toast stays until something replaces it, so tests clear it
 * before a step whose message matters.
 */
#include "AppModelFixture.h"

#include "support/FullDisk.h"

using namespace wayvista;
using appmodeltest::AppModelTest;
using records::HomeSetting;
using records::PlaceRecord;
using records::VisitEntry;
using sitemere::Date;
using sitemere::PhotoMatch;

namespace {

PhotoMatch::PlaceHit hit(const sitemere::Place& place, std::optional<Date> firstSeen = std::nullopt) {
    // The last two values are the same for every hit, so hits differ only in their place and
    // first-seen date.
    return {place, firstSeen, 1, 0.1};
}

} // namespace

TEST_F(AppModelTest, AddingAVisitRecordsItAndSaysSoWhenNothingElseDid) {
    model->reload(context());
    // Want-to-go is turned off by the visit; its date stays.
    model->toggleWantToGo(catalogPlace("z1"), context());
    // Taken before the visit, so the later comparison shows that the visit left the date alone.
    // The assertion below keeps it from comparing two empty values.
    const auto since = model->records().at(QStringLiteral("z1")).wantSince();
    ASSERT_TRUE(since.has_value());

    const auto visit = model->addVisit(catalogPlace("z1"), std::nullopt, context());
    ASSERT_TRUE(visit.has_value());
    const PlaceRecord record = model->records().at(QStringLiteral("z1"));
    EXPECT_TRUE(visit->record() == record);
    EXPECT_FALSE(record.wantToGo());
    EXPECT_EQ(record.wantSince(), since);
    EXPECT_TRUE(model->log().visited(QStringLiteral("z1")));
    // Read through a fresh context, so the 1 counts what reached the file and not what the main
    // context holds.
    EXPECT_EQ(stored<VisitEntry>().size(), 1u);
    // A badge the reload announced is not replaced by the plain confirmation.
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_TRUE(model->toast()->startsWith(QStringLiteral("Badge earned: ")));

    // A place the user never touched, that earns nothing and completes nothing.
    model->setToast(std::nullopt);
    // The copy gets an id outside the catalog, so it counts towards no collection, and the visit
    // to z1 has already earned the first badge. That leaves only the plain confirmation to show.
    sitemere::Place unknown = catalogPlace("z1");
    unknown.id = QStringLiteral("closed-zoo");
    unknown.name = QStringLiteral("Closed Zoo");
    ASSERT_TRUE(model->addVisit(unknown, Date{5000}, context()).has_value());
    EXPECT_EQ(model->toast(), QStringLiteral("Closed Zoo: been here ✓"));
    EXPECT_EQ(model->log()[QStringLiteral("closed-zoo")].dates, std::vector<Date>{Date{5000}});
}

TEST_F(AppModelTest, CompletingACollectionWinsTheToastOnce) {
    model->reload(context());
    // a1 is the only aquarium, so this visit takes the collection from 0 of 1 to 1 of 1. It is
    // also the first visit of all, which alone would announce a badge, yet the collection's
    // message is the one shown.
    model->addVisit(catalogPlace("a1"), std::nullopt, context());
    EXPECT_EQ(model->toast(), QStringLiteral("Every one of the 1 Aquariums. Amazing."));
    model->setToast(std::nullopt);
    // The collection was complete before this second visit, so nothing is completed now and the
    // plain confirmation returns.
    model->addVisit(catalogPlace("a1"), std::nullopt, context());
    EXPECT_EQ(model->toast(), QStringLiteral("Place a1: been here ✓"));
}

TEST_F(AppModelTest, AFailedSaveShowsAnErrorAndLeavesNothingBehind) {
    model->reload(context());
    // Only inserts of visits are refused; a new place record could still be written. That is why
    // the place records are checked below: a save must store all of its changes or none.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON VisitEntry BEGIN SELECT RAISE(ABORT, 'full'); END");

    EXPECT_FALSE(model->addVisit(catalogPlace("z1"), std::nullopt, context()).has_value());
    EXPECT_EQ(model->toast(), AppModel::saveFailedToast);
    EXPECT_TRUE(model->records().empty());
    EXPECT_FALSE(model->log().visited(QStringLiteral("z1")));
    // A change left pending here would be tried again by the next save, whatever that save was
    // for.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_TRUE(stored<PlaceRecord>().empty());

    // A failed save is told apart from "nothing to mark".
    EXPECT_EQ(model->markVisited({hit(catalogPlace("z2"))}, context()), std::nullopt);
    EXPECT_EQ(model->toast(), AppModel::saveFailedToast);
    EXPECT_TRUE(model->log().entries().isEmpty());

    // A failure elsewhere keeps the stored record as it was.
    model->toggleWantToGo(catalogPlace("z3"), context());
    // This save goes through because the first trigger watches visits only. It gives z3 a stored
    // row, so toggling it again is an update and meets the second trigger.
    ASSERT_TRUE(model->log().wantsToGo(QStringLiteral("z3")));
    sql("CREATE TRIGGER refuseChange BEFORE UPDATE ON PlaceRecord BEGIN SELECT RAISE(ABORT, 'full'); END");
    model->toggleWantToGo(catalogPlace("z3"), context());
    EXPECT_TRUE(model->log().wantsToGo(QStringLiteral("z3")));
    EXPECT_TRUE(model->records().at(QStringLiteral("z3")).wantToGo());

    // The update trigger stays. z1 has no stored record after its failed visit, so this visit can
    // be saved by inserts alone.
    sql("DROP TRIGGER refuse");
    model->setToast(std::nullopt);
    EXPECT_TRUE(model->addVisit(catalogPlace("z1"), std::nullopt, context()).has_value());
    // One visit, not three: the refused ones for z1 and z2 do not come along with the later save.
    EXPECT_EQ(stored<VisitEntry>().size(), 1u);
}

TEST_F(AppModelTest, ASaveOnAFullDiskSaysTheDiskIsFull) {
    testsupport::FullDisk disk(false);
    // SetUp opened the store before the disk object existed, so it is opened again here on new
    // connections. The disk is filled only after the reload, which leaves the save as the step
    // that fails.
    reopenStore();
    model->reload(context());
    disk.fill();
    EXPECT_FALSE(model->addVisit(catalogPlace("z1"), std::nullopt, context()).has_value());
    EXPECT_EQ(model->toast(), AppModel::diskFullToast);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(model->log().visited(QStringLiteral("z1")));
}

TEST_F(AppModelTest, MarkingPhotoHitsSkipsVisitedAndRepeatedPlaces) {
    model->reload(context());
    model->addVisit(catalogPlace("z3"), std::nullopt, context());
    model->setToast(std::nullopt);

    const std::optional<int> marked =
        model->markVisited({hit(catalogPlace("z1"), Date{100}), hit(catalogPlace("z1"), Date{50}),
                            hit(catalogPlace("z2")), hit(catalogPlace("z3"))},
                           context());
    // Of the four hits, the second z1 is a repeat and z3 is already visited, which leaves z1 and
    // z2.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(model->toast(), QStringLiteral("2 places marked as visited"));
    EXPECT_EQ(model->records().at(QStringLiteral("z1")).visits().size(), 1u);
    // The first hit in the list wins, not the earliest date: day 100 is kept although the repeat
    // says day 50.
    EXPECT_EQ(model->log()[QStringLiteral("z1")].dates, std::vector<Date>{Date{100}});
    EXPECT_EQ(model->records().at(QStringLiteral("z3")).visits().size(), 1u);

    sitemere::Place unknown = catalogPlace("z1");
    unknown.id = QStringLiteral("closed-zoo");
    model->setToast(std::nullopt);
    EXPECT_EQ(model->markVisited({hit(unknown)}, context()), 1);
    EXPECT_EQ(model->toast(), QStringLiteral("1 place marked as visited"));
    model->setToast(std::nullopt);
    // Zero means there was nothing to mark and shows no toast; an empty result is kept for a
    // failed save.
    EXPECT_EQ(model->markVisited({hit(unknown)}, context()), 0);
    EXPECT_FALSE(model->toast().has_value());
}

TEST_F(AppModelTest, WantToGoTogglesBackWithItsDateAndTheRecordStays) {
    model->reload(context());
    model->toggleWantToGo(catalogPlace("z2"), context());
    model->toggleWantToGo(catalogPlace("z2"), context());
    // Toggling off by hand clears the date, unlike a visit, which turns the wish off and keeps it.
    // The row itself is not deleted.
    const auto records = stored<PlaceRecord>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records.front().wantToGo());
    EXPECT_FALSE(records.front().wantSince().has_value());
    EXPECT_FALSE(model->toast().has_value());
}

TEST_F(AppModelTest, SettingTheHomeReplacesItAndRefusesAPlaceOffTheMap) {
    model->reload(context());
    model->setHome(QStringLiteral("First"), 10, 20, context());
    model->setHome(QStringLiteral("Second"), 30, 40, context());
    EXPECT_EQ(stored<HomeSetting>().size(), 1u);
    EXPECT_EQ(model->home()->name(), QStringLiteral("Second"));

    // NaN needs its own case because every ordered comparison with it is false, so a test for "too
    // small or too large" would let it through. 91 and 181 lie one degree beyond the latitude and
    // longitude limits.
    for (const auto& [latitude, longitude] :
         {std::pair{std::nan(""), 0.0}, std::pair{91.0, 0.0}, std::pair{0.0, 181.0}}) {
        model->setHome(QStringLiteral("Nowhere"), latitude, longitude, context());
        EXPECT_EQ(model->toast(), AppModel::invalidHomeToast);
        EXPECT_EQ(model->home()->name(), QStringLiteral("Second"));
    }
}

TEST_F(AppModelTest, SavingACruiseAddsOnceAndSelectsItOnTheGlobe) {
    model->reload(context());
    auto cruise =
        appmodeltest::cruise("Med", sitemere::CruiseStatus::sailed,
                             {appmodeltest::port("bcn", 41.4, 2.2, "ES"), appmodeltest::port("nap", 40.8, 14.3, "IT")});
    model->saveCruise(cruise, context());
    EXPECT_EQ(model->toast(), QStringLiteral("Med added"));
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);
    EXPECT_TRUE(model->showDetail());
    // Two ports about 9 degrees apart frame at the closest reach, widened by margin 1.4.
    ASSERT_TRUE(globe().flight().has_value());
    // The expected distance works out to 1.49.
    EXPECT_NEAR(globe().flight()->to.distance, 1 + 1.4 * 0.35, 1e-9);
    EXPECT_EQ(globe().selectedCruise(), model->selectedCruise());

    model->setToast(std::nullopt);
    // The id is unchanged, so this save updates the stored cruise: no "added" toast and still one
    // record.
    cruise.name = QStringLiteral("Mediterranean");
    model->saveCruise(cruise, context());
    EXPECT_FALSE(model->toast().has_value());
    EXPECT_EQ(stored<records::CruiseRecord>().size(), 1u);
    EXPECT_EQ(model->cruises().front().name, QStringLiteral("Mediterranean"));

    // The deleted cruise is the selected one, so the selection and the detail panel have to go
    // with it.
    model->deleteCruise(cruise.id, context());
    EXPECT_TRUE(model->cruises().empty());
    EXPECT_FALSE(model->selectedCruiseID().has_value());
    EXPECT_FALSE(model->showDetail());
    EXPECT_TRUE(stored<records::CruiseRecord>().empty());
}

TEST_F(AppModelTest, ACruiseOfOnePortIsFlownToCloseUp) {
    const auto cruise = appmodeltest::cruise("Day trip", sitemere::CruiseStatus::booked,
                                             {appmodeltest::port("tromso", 69.6, 18.9, "NO")});
    model->selectCruise(cruise, true);
    // A single port has no extent to frame, so the flight goes to the port itself at a fixed
    // distance.
    ASSERT_TRUE(globe().flight().has_value());
    EXPECT_NEAR(globe().flight()->to.latitude, 69.6, 1e-9);
    EXPECT_NEAR(globe().flight()->to.longitude, 18.9, 1e-9);
    EXPECT_EQ(globe().flight()->to.distance, 1.6);

    // Ends the first flight, so that a flight seen after the next call could only come from
    // clearing the selection.
    globe().stop();
    model->selectCruise(std::nullopt, true);
    EXPECT_FALSE(globe().flight().has_value());
}
