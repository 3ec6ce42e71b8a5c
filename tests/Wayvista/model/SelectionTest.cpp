/*
 * Checks that selection, focus, filter and the cruise display stay in step between the model and
 * the globe bound to it. Tests change the model and read the result from the globe: its places,
 * cruises, selection and flight. A flight stays in place until it is stopped, so a test that asks
 * whether a change moves the camera stops the globe beforehand. The last tests count signals, to
 * show that setting an equal value is silent and that a change made on one part is seen through
 * the model.
 */
#include "AppModelFixture.h"

using namespace wayvista;
using appmodeltest::AppModelTest;
using sitemere::CollectionID;
using sitemere::CruiseStatus;

namespace {

// Keeps the order of the places, so the comparisons below check the order of the pins as well as
// which ones are there.
std::vector<QString> ids(const std::vector<sitemere::Place>& places) {
    std::vector<QString> result;
    for (const auto& place : places)
        result.push_back(place.id);
    return result;
}

} // namespace

TEST_F(AppModelTest, OnlyOneSelectionAtATimeAndTheInspectorFollows) {
    model->reload(context());
    model->saveCruise(appmodeltest::cruise("Med", CruiseStatus::sailed, {appmodeltest::port("bcn", 41.4, 2.2)}),
                      context());
    // Saving a cruise also selects it, which is why its id can be read from the selection.
    const QUuid cruiseID = *model->selectedCruiseID();

    // Selecting a place drops the cruise, and the reverse below, while the detail panel stays
    // open. Clearing the last selection closes it.
    model->setSelectedPlaceID(QStringLiteral("z1"));
    EXPECT_FALSE(model->selectedCruiseID().has_value());
    EXPECT_EQ(globe().selected()->id, QStringLiteral("z1"));
    EXPECT_TRUE(model->showDetail());

    model->setSelectedCruiseID(cruiseID);
    EXPECT_FALSE(model->selectedPlaceID().has_value());
    EXPECT_FALSE(globe().selected().has_value());
    EXPECT_EQ(globe().selectedCruise()->id, cruiseID);

    model->setSelectedCruiseID(std::nullopt);
    EXPECT_FALSE(model->showDetail());

    // An id the catalog does not know is kept, but the globe selects nothing.
    model->setSelectedPlaceID(QStringLiteral("z1"));
    // Lays out the ring so that it is visible first. Without this step, finding it hidden later
    // would prove nothing.
    globe().tick();
    EXPECT_FALSE(globe().scene().selection()->hidden);
    model->setSelectedPlaceID(QStringLiteral("gone"));
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("gone"));
    EXPECT_FALSE(globe().selected().has_value());
    globe().tick(); // the ring goes with the next layout
    EXPECT_TRUE(globe().scene().selection()->hidden);
}

TEST_F(AppModelTest, ShowingCruisesClearsThePlaceHidesPinsAndFramesTheStops) {
    model->reload(context());
    model->saveCruise(appmodeltest::cruise("Sailed", CruiseStatus::sailed, {appmodeltest::port("a", 10, 10)}),
                      context());
    model->saveCruise(appmodeltest::cruise("Booked", CruiseStatus::booked,
                                           {appmodeltest::port("b", 20, 20), appmodeltest::port("c", 30, 30)}),
                      context());
    // Gives the switch to cruises a selected place to clear. The filter set next lets the booked
    // cruise through and holds back the sailed one.
    model->setSelectedPlaceID(QStringLiteral("z1"));
    model->setFilter(VisitFilter::notVisited);

    model->setCruisesShown(true);
    EXPECT_FALSE(model->selectedPlaceID().has_value());
    // Showing cruises takes all place pins off the globe.
    EXPECT_TRUE(globe().places().empty());
    ASSERT_EQ(globe().cruises().size(), 1u);
    EXPECT_EQ(globe().cruises().front().name, QStringLiteral("Booked"));
    // The globe flies where framing the shown stops with margin 1 leads.
    GlobeController reference;
    // Frames only the two stops of the booked cruise. A stop of the hidden sailed cruise at 10, 10
    // would shift the target.
    reference.frame({{20, 20}, {30, 30}}, 1.0);
    ASSERT_TRUE(globe().flight().has_value());
    // Only the targets are compared, as the two cameras need not start from the same view.
    EXPECT_EQ(globe().flight()->to, reference.flight()->to);
}

TEST_F(AppModelTest, FocusAndFilterResyncTheGlobeOnlyOnAChange) {
    model->reload(context());
    model->saveCruise(appmodeltest::cruise("Sailed", CruiseStatus::sailed, {appmodeltest::port("a", 10, 10)}),
                      context());
    // The wish goes on here, off with the visit, and on again with the second toggle. z2 ends up
    // both visited and wanted, so it can tell the two filters apart.
    model->toggleWantToGo(catalogPlace("z2"), context());
    model->addVisit(catalogPlace("z2"), std::nullopt, context());
    model->toggleWantToGo(catalogPlace("z2"), context()); // visited and wanted again

    appmodeltest::SignalCount focusChanged(&model->selection(), &Selection::focusChanged);
    model->setFocus(CollectionID::zoos());
    globe().stop(); // a camera move from here on starts a new flight
    EXPECT_EQ(ids(globe().places()), (std::vector<QString>{"z1", "z2", "z3"}));
    // A focused collection draws no routes; the globe keeps only the selected cruise.
    for (const auto& drawn : globe().cruises())
        EXPECT_EQ(std::optional<QUuid>(drawn.id), model->selectedCruiseID());
    // Setting the same focus again must neither start a flight nor send the signal a second time.
    model->setFocus(CollectionID::zoos());
    EXPECT_FALSE(globe().flight().has_value());
    EXPECT_EQ(focusChanged.count(), 1);

    // The filter works within the focus: of the three zoos only z2 is wanted. Changing the filter
    // alone leaves the camera where it is.
    model->setFilter(VisitFilter::wantToGo);
    EXPECT_EQ(ids(model->pins()), (std::vector<QString>{"z2"}));
    EXPECT_FALSE(globe().flight().has_value());
    model->setFilter(VisitFilter::notVisited);
    model->setFocus(std::nullopt);
    // z2 is missing because it has been visited; still being wanted does not bring it back under
    // this filter.
    EXPECT_EQ(ids(model->pins()), (std::vector<QString>{"z1", "z3", "a1", "v1", "v2"}));
    // The globe was stopped earlier and the filters started no flight, so this one comes from
    // clearing the focus.
    EXPECT_TRUE(globe().flight().has_value());
    EXPECT_TRUE(model->visibleCruises().empty()); // sailed is not booked
}

TEST_F(AppModelTest, PlainFieldsNotifyOnlyOnARealChange) {
    appmodeltest::SignalCount sheetChanged(&model->presentation(), &Presentation::sheetChanged);
    model->setSheet(AppSheet::badges());
    model->setSheet(AppSheet::badges());
    model->setSheet(AppSheet::cluster({QStringLiteral("z1")}));
    // Three calls but two changes: the second call repeats the badges sheet.
    EXPECT_EQ(sheetChanged.count(), 2);

    // Properties are reachable through the meta-object, as views read them.
    EXPECT_TRUE(model->presentation().setProperty("showList", true));
    EXPECT_TRUE(model->showList());
}

// Screens change the part they need directly; whoever listens to that part
// hears of it once, and only of a real change, and the model reads it.
TEST_F(AppModelTest, AChangeMadeThroughAPartIsHeardOnceAndReadByTheModel) {
    // The counters listen to the parts themselves, not to the model, and are connected before the
    // first change.
    appmodeltest::SignalCount toastChanged(&model->presentation(), &Presentation::toastChanged);
    appmodeltest::SignalCount focusChanged(&model->selection(), &Selection::focusChanged);
    appmodeltest::SignalCount globeContentChanged(&model->selection(), &Selection::globeContentChanged);
    appmodeltest::SignalCount useMilesChanged(&model->settings(), &UserSettings::useMilesChanged);

    model->presentation().setToast(QStringLiteral("Saved"));
    model->presentation().setToast(QStringLiteral("Saved"));
    model->selection().setFocus(CollectionID::zoos());
    model->selection().setFocus(CollectionID::zoos());
    // Negating the current value makes this a real change whatever the setting started as.
    model->settings().setUseMiles(!model->useMiles());

    EXPECT_EQ(model->toast(), QStringLiteral("Saved"));
    EXPECT_EQ(toastChanged.count(), 1);
    EXPECT_EQ(model->focus(), CollectionID::zoos());
    EXPECT_EQ(focusChanged.count(), 1);
    // The one signal comes from the focus; neither the toast nor the unit changes what the globe
    // shows.
    EXPECT_EQ(globeContentChanged.count(), 1);
    EXPECT_EQ(useMilesChanged.count(), 1);
}
