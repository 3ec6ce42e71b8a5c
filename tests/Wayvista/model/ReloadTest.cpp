/*
 * Checks what a reload makes of the rows in the store: it merges duplicates, picks the current
 * home, rebuilds the log and badges, and passes the result to the globe and then to the widget
 * publisher. Tests mostly insert records straight into a context, which lets them set up
 * duplicates and old data without the model's own operations. A reload changes objects in the
 * context but does not save, so a test that looks at the file afterwards saves first. The first
 * reload that succeeds also sets the baseline for later badge announcements.
 */
#include "AppModelFixture.h"

using namespace wayvista;
using appmodeltest::AppModelTest;
using appmodeltest::SignalCount;
using records::CruiseRecord;
using records::HomeSetting;
using records::PlaceRecord;
using records::VisitEntry;
using sitemere::Date;

TEST_F(AppModelTest, TwoRecordsOfOnePlaceMergeIntoTheOlder) {
    PlaceRecord older(QStringLiteral("z1"));
    // The wish is on the older record and both visits are on the newer one, so a merge that simply
    // dropped either record would lose something.
    older.setCreated(Date{100});
    older.setWantToGo(true);
    PlaceRecord newer(QStringLiteral("z1"));
    newer.setCreated(Date{200});
    ASSERT_TRUE(context().insert(older));
    ASSERT_TRUE(context().insert(newer));
    for (double day : {1000.0, 2000.0}) {
        VisitEntry visit(Date{day});
        ASSERT_TRUE(visit.setRecord(newer));
    }
    // Puts both duplicates in the file, so the count of 2 after the reload shows that the merge
    // has not been written yet.
    ASSERT_TRUE(context().save());

    model->reload(context());
    ASSERT_EQ(model->records().size(), 1u);
    const PlaceRecord& kept = model->records().at(QStringLiteral("z1"));
    // The survivor is the older object itself, not a third record made from the two.
    EXPECT_TRUE(kept == older);
    EXPECT_EQ(kept.visits().size(), 2u);
    EXPECT_TRUE(kept.wantToGo());
    // Deleted in the context only; the row goes with the next save.
    EXPECT_EQ(newer.state(), platform::store::ObjectState::deleted);
    EXPECT_EQ(model->log()[QStringLiteral("z1")].dates.size(), 2u);

    // The reload saves nothing; the next save stores the merge.
    EXPECT_EQ(stored<PlaceRecord>().size(), 2u);
    ASSERT_TRUE(context().save());
    const auto after = stored<PlaceRecord>();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after.front().wantToGo());
    EXPECT_EQ(after.front().created(), Date{100});
    const auto visits = stored<VisitEntry>();
    ASSERT_EQ(visits.size(), 2u);
    // In the file, too, the visits must point to the surviving record. Deleting the newer one must
    // neither take them along nor leave them without a place.
    for (const VisitEntry& visit : visits)
        EXPECT_EQ(visit.record()->created(), Date{100});
}

TEST_F(AppModelTest, TheLogHoldsVisitedAndWantedPlacesOnly) {
    PlaceRecord untouched(QStringLiteral("z1")), wanted(QStringLiteral("z2"));
    wanted.setWantToGo(true);
    context().insert(untouched);
    context().insert(wanted);
    // Neither record has been saved, yet z2 shows up in the log, so a reload also takes in the
    // context's pending objects.
    model->reload(context());
    EXPECT_FALSE(model->log().entries().contains(QStringLiteral("z1")));
    EXPECT_TRUE(model->log().wantsToGo(QStringLiteral("z2")));
    EXPECT_FALSE(model->log().visited(QStringLiteral("z2")));
}

TEST_F(AppModelTest, BadgesAreAnnouncedOnlyAfterTheFirstReload) {
    // A visit from an earlier launch: its badge is not announced again.
    PlaceRecord record(QStringLiteral("z1"));
    context().insert(record);
    // A visit without a date still counts towards the badge.
    VisitEntry visit(std::nullopt);
    ASSERT_TRUE(visit.setRecord(record));
    ASSERT_TRUE(context().save());
    model->reload(context());
    EXPECT_FALSE(model->toast().has_value());
    // The badge is worked out as earned; only its toast is held back.
    EXPECT_FALSE(model->badgeStatus().empty());
    EXPECT_TRUE(model->badgeStatus().front().earned());
}

// A store that cannot be read at start changes nothing in the model, so the
// reload that can read it later announces no badge earned long ago.
TEST_F(AppModelTest, AReloadThatCannotReadTheStoreChangesNothing) {
    {
        // Written through another context, so the main one has not read these rows and its reload
        // must go to the file, where it meets the missing table.
        auto writer = otherContext();
        PlaceRecord record(QStringLiteral("z1"));
        ASSERT_TRUE(writer->insert(record));
        VisitEntry visit(std::nullopt);
        ASSERT_TRUE(visit.setRecord(record));
        ASSERT_TRUE(writer->save());
    }
    // Renaming makes reads of the visits fail but keeps the rows, so renaming the table back
    // restores them.
    sql("ALTER TABLE \"VisitEntry\" RENAME TO \"Gone\"");
    SignalCount recordsSignals(&model->progress(), &Progress::recordsChanged);
    SignalCount badgeSignals(&model->progress(), &Progress::badgeStatusChanged);
    model->reload(context());
    EXPECT_TRUE(model->records().empty());
    EXPECT_TRUE(model->badgeStatus().empty());
    // Counts cannot be negative, so a sum of 0 means that neither signal was sent.
    EXPECT_EQ(recordsSignals.count() + badgeSignals.count(), 0);

    sql("ALTER TABLE \"Gone\" RENAME TO \"VisitEntry\"");
    model->reload(context());
    EXPECT_TRUE(model->log().visited(QStringLiteral("z1")));
    // The failed attempt did not count as the first reload. Otherwise this one would announce the
    // old visit's badge.
    EXPECT_FALSE(model->toast().has_value());
}

TEST_F(AppModelTest, AFirstVisitAfterStartEarnsTheFirstPinBadge) {
    // The empty store gives a baseline with no badge earned, which makes the next one news.
    model->reload(context());
    EXPECT_FALSE(model->toast().has_value());
    // The zoos hold three places, so no collection is completed.
    ASSERT_TRUE(model->addVisit(catalogPlace("z1"), std::nullopt, context()).has_value());
    EXPECT_EQ(model->toast(), QStringLiteral("Badge earned: First Pin"));
}

TEST_F(AppModelTest, CruiseDuplicatesKeepTheNewestAndAGoneSelectionCloses) {
    const auto cruise =
        appmodeltest::cruise("Fjords", sitemere::CruiseStatus::sailed, {appmodeltest::port("bergen", 60.4, 5.3, "NO")});
    // The newest copy goes in second, so keeping either the first or the last one inserted would
    // fail. The names come out as "Fjords 1", "Fjords 3" and "Fjords 2".
    for (double updated : {1.0, 3.0, 2.0}) {
        auto copy = cruise;
        copy.name = QStringLiteral("Fjords %1").arg(updated);
        CruiseRecord record(copy);
        record.setUpdated(Date{updated});
        context().insert(record);
    }
    model->reload(context());
    ASSERT_EQ(model->cruiseRecords().size(), 1u);
    EXPECT_EQ(model->cruises().front().name, QStringLiteral("Fjords 3"));
    ASSERT_TRUE(context().save());
    EXPECT_EQ(stored<CruiseRecord>().size(), 1u);

    model->setSelectedCruiseID(cruise.id);
    EXPECT_TRUE(model->showDetail());
    // Deleted behind the model's back, so it is the reload that has to notice that the selected
    // cruise is gone.
    context().deleteObject(model->cruiseRecords().begin()->second);
    model->reload(context());
    EXPECT_FALSE(model->selectedCruiseID().has_value());
    EXPECT_FALSE(model->showDetail());
}

TEST_F(AppModelTest, TheNewestHomeIsTheHome) {
    HomeSetting old(QStringLiteral("Old"), 1, 2), recent(QStringLiteral("Recent"), 3, 4);
    old.setUpdated(Date{10});
    recent.setUpdated(Date{20});
    // The newer home goes in first, so taking the last one inserted would give "Old".
    context().insert(recent);
    context().insert(old);
    model->reload(context());
    ASSERT_TRUE(model->home().has_value());
    EXPECT_EQ(model->home()->name(), QStringLiteral("Recent"));
}

TEST_F(AppModelTest, AReloadHandsTheGlobeItsPinsAndPublishesTheSnapshotLast) {
    std::vector<QString> seen;
    model->setWidgetSnapshotPublisher([&](AppModel& m) {
        seen.push_back(QString::number(m.log().visitedIDs().size()));
        // The globe already has the new state.
        const auto& inputs = globe().inputs();
        // The sizes must agree before the loop indexes both lists side by side. A failure here
        // leaves only the callback; the test itself goes on.
        ASSERT_EQ(inputs.size(), globe().places().size());
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(inputs[i].visited, m.log().visited(globe().places()[i].id));
    });
    appmodeltest::SignalCount logChanged(&model->progress(), &Progress::logChanged);
    model->reload(context());
    EXPECT_EQ(logChanged.count(), 0); // an empty log stays empty
    // Every place is pinned: the globe holds the catalog's own list, not a copy.
    EXPECT_EQ(&globe().places(), &model->catalog().places());
    model->addVisit(catalogPlace("z2"), std::nullopt, context());
    // One publication for the reload, with no places visited, and one for the visit, with one.
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(logChanged.count(), 1);
}
