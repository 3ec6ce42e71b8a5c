// The bucket list and the home editor: counts, order, "Been here", the closest-new section, and a geocoder
// that answers late, out of order, or after the sheet closed.
#include "../HostileScreens.h"
#include "../place/PlaceScreenFixture.h"

#include "Wayvista/screens/bucket/BucketListView.h"
#include "Wayvista/screens/bucket/HomeEditor.h"
#include "Wayvista/screens/kit/Label.h"
#include "platform/geocode/OfflineGeocoder.h"

#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>

using namespace wayvista;
using platform::geocode::GeocodeAnswer;
using platform::geocode::MapSearchAnswer;
using platform::geocode::Placemark;

namespace {

// The initializer runs before main, which is what puts the screen on the list; the bool exists
// only to give that call a place to run.
const bool registered =
    screenstest::registerHostileScreen("bucket list", [](screenstest::HostileWorld& world) -> QWidget* {
        // The sheet is built through screens::sheet, so the walk sees what that function returns
        // for the bucket sheet and not a view put together by hand.
        return screens::sheet(AppSheet::bucket(), world.environment(), {}, nullptr);
    });

// Answers only when the test says so, in any order.
class FakeGeocoder : public platform::geocode::Geocoder {
  public:
    // Each call appends to both vectors, so a query and its promise share an index. After start()
    // the future reports itself as running until the test answers, which holds the editor in its
    // searching state for as long as a test needs.
    QFuture<GeocodeAnswer> forward(const QString& query, int) override {
        queries.push_back(query);
        promises.push_back(std::make_unique<QPromise<GeocodeAnswer>>());
        promises.back()->start();
        return promises.back()->future();
    }
    // A default-constructed future carries no result. The tests with this fake go through
    // forward() alone.
    QFuture<GeocodeAnswer> reverse(double, double) override { return {}; }
    QFuture<MapSearchAnswer> search(const QString&, int) override { return {}; }

    // The index is the position of the query in the order asked. The result is added before
    // finish(), and an index can be answered only once, because Qt accepts no more results after
    // that.
    void answer(size_t index, GeocodeAnswer answer) {
        promises[index]->addResult(std::move(answer));
        promises[index]->finish();
    }

    std::vector<QString> queries;
    std::vector<std::unique_ptr<QPromise<GeocodeAnswer>>> promises;
};

Placemark portland() {
    return {"Portland", "Portland", "Oregon", "United States", "US", 45.52, -122.68};
}

class BucketListTest : public placetest::PlaceScreenTest {
  protected:
    // This toggles, so a second call with the same id would take the place off the list again.
    void want(const char* id) {
        sitemere::Place place = placetest::makePlace(id, id, 0, 0);
        model->toggleWantToGo(place, context());
    }
};

// Three ids are wanted, but "gone:closed-zoo" is not in the catalog. It is left out of both the
// count and the rows, so the header says 2.
TEST_F(BucketListTest, CountsOnlyCatalogPlacesAndBeenHereRemovesTheRow) {
    want("zoo:denver");
    want("nps:romo");
    want("gone:closed-zoo");
    BucketListView view(environment());
    EXPECT_EQ(view.bucketHeader()->text(), QStringLiteral("Bucket list \u00b7 2"));
    // Without a home: by name, no closest-new section.
    EXPECT_EQ(view.rowIDs(), (QStringList{"zoo:denver", "nps:romo"}));
    EXPECT_EQ(view.homeButton()->text(), "Set Home");
    EXPECT_EQ(view.homeLabel()->text(), "Set your home to sort by distance");
    EXPECT_TRUE(view.closestIDs().isEmpty());

    // One click both records the visit and drops the row. The test never refreshes the view, so
    // the row and the count have to follow the model.
    QTest::mouseClick(view.beenHereButton("zoo:denver"), Qt::LeftButton);
    apptest::settle();
    EXPECT_TRUE(model->log().visited(QStringLiteral("zoo:denver")));
    EXPECT_EQ(view.rowIDs(), QStringList{"nps:romo"});
    EXPECT_EQ(view.bucketHeader()->text(), QStringLiteral("Bucket list \u00b7 1"));
}

TEST_F(BucketListTest, AnEmptyListSaysHowToFillIt) {
    BucketListView view(environment());
    // With nothing to list the header drops the dot and the number instead of showing a 0.
    EXPECT_EQ(view.bucketHeader()->text(), "Bucket list");
    EXPECT_TRUE(view.findChild<kit::Label*>("bucketHint"));
}

TEST_F(BucketListTest, WithAHomeRowsGoByDistanceAndEightCollectionsAtMostGetTheirClosest) {
    // Portland is wanted first although Denver is nearer to Boulder, so keeping the order of the
    // wishes would fail the row check below.
    want("zoo:portland");
    want("zoo:denver");
    model->setHome(QStringLiteral("Boulder, Colorado"), 40.015, -105.27, context());
    BucketListView view(environment());
    EXPECT_EQ(view.homeButton()->text(), "Change");
    EXPECT_EQ(view.rowIDs(), (QStringList{"zoo:denver", "zoo:portland"}));
    // Zoos, aquariums and the two park collections have members here.
    // Zoos, aquariums and world parks have members here.
    EXPECT_EQ(view.closestIDs(), (QStringList{"zoo:denver", "aq:denver", "nps:romo"}));

    QTest::mouseClick(view.rowButton("zoo:portland"), Qt::LeftButton);
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("zoo:portland"));
}

TEST_F(BucketListTest, TheClosestNewSectionStopsAtEightCollections) {
    std::vector<sitemere::Place> places;
    const std::pair<const char*, sitemere::League> venues[] = {
        {"v:mlb", sitemere::League::mlb}, {"v:nfl", sitemere::League::nfl},   {"v:fbs", sitemere::League::fbs},
        {"v:nba", sitemere::League::nba}, {"v:wnba", sitemere::League::wnba}, {"v:nhl", sitemere::League::nhl}};
    // Every place in this test sits at the same coordinates, so distance cannot decide between
    // them and the order of the ids has to come from the order of the collections. A venue joins a
    // collection through its tenant's league, not through its kind.
    for (const auto& [id, league] : venues) {
        sitemere::Place venue = placetest::makePlace(id, id, 40, -105, sitemere::PlaceKind::venue);
        venue.tenants = {{QStringLiteral("Team"), league}};
        places.push_back(venue);
    }
    places.push_back(placetest::makePlace("z", "Zoo", 40, -105));
    places.push_back(placetest::makePlace("a", "Aquarium", 40, -105, sitemere::PlaceKind::aquarium));
    places.push_back(placetest::makePlace("p", "Park", 40, -105, sitemere::PlaceKind::nationalPark));
    // The catalog is replaced before the home is set and the view is built, so the view starts
    // from these places alone.
    useCatalog(places);
    model->setHome(QStringLiteral("Boulder, Colorado"), 40.015, -105.27, context());
    BucketListView view(environment());
    EXPECT_EQ(view.closestIDs(), (QStringList{"z", "a", "p", "v:mlb", "v:nfl", "v:fbs", "v:nba"}));
}

class HomeEditorTest : public placetest::PlaceScreenTest {
  protected:
    // Shared between the test and the editor, so the test can still answer a query after the
    // editor has been destroyed.
    std::shared_ptr<FakeGeocoder> geocoder = std::make_shared<FakeGeocoder>();
    // Counts calls of the close callback. The callback does not destroy the editor; the test owns
    // it and can go on inspecting it after it asked to close.
    int dismissed = 0;
    std::unique_ptr<HomeEditor> open() {
        return std::make_unique<HomeEditor>(environment(), geocoder, [this] { ++dismissed; });
    }
};

// The button and the Return key are two ways into the same search, and both have to refuse a query
// that is empty once trimmed.
TEST_F(HomeEditorTest, SpacesAloneKeepFindDisabledAndReturnDoesNothing) {
    auto editor = open();
    QTest::keyClicks(editor->field(), "   \t ");
    EXPECT_FALSE(editor->findButton()->isEnabled());
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_TRUE(geocoder->queries.empty());
    EXPECT_EQ(HomeEditor::trimmedQuery(" \tPortland \t"), "Portland");
}

TEST_F(HomeEditorTest, PortlandSetsPortlandOregonAndCloses) {
    auto editor = open();
    QTest::keyClicks(editor->field(), "  Portland ");
    QTest::mouseClick(editor->findButton(), Qt::LeftButton);
    // The query goes out trimmed: two leading spaces and one trailing space never reach the
    // geocoder.
    ASSERT_EQ(geocoder->queries, std::vector<QString>{"Portland"});
    EXPECT_EQ(editor->findButton()->text(), "Finding…");
    EXPECT_FALSE(editor->findButton()->isEnabled());
    // Presses while the search runs are ignored.
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(geocoder->queries.size(), 1u);

    // One placemark with the flag false is accepted without asking; the next test sends two with
    // the flag true and gets choices instead.
    geocoder->answer(0, {{portland()}, false, std::nullopt});
    // The answer travels through the event loop, so the test waits for the callback and then
    // checks that it ran exactly once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed > 0; }, 2000));
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(model->home());
    EXPECT_EQ(model->home()->name(), "Portland, Oregon");
    EXPECT_DOUBLE_EQ(model->home()->latitude(), 45.52);
}

TEST_F(HomeEditorTest, AnAmbiguousNameOffersChoicesAndNothingFoundSaysSo) {
    auto editor = open();
    QTest::keyClicks(editor->field(), "Springfield");
    QTest::keyClick(editor->field(), Qt::Key_Return);
    Placemark missouri{"Springfield", "Springfield", "Missouri", "United States", "US", 37.2, -93.3};
    Placemark illinois{"Springfield", "Springfield", "Illinois", "United States", "US", 39.8, -89.6};
    // Both places share name, country and query, so only the area tells them apart.
    geocoder->answer(0, {{missouri, illinois}, true, std::nullopt});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->choiceButtons().isEmpty(); }, 2000));
    ASSERT_EQ(editor->choiceButtons().size(), 2);
    EXPECT_EQ(editor->choiceButtons()[1]->text(), "Springfield, Illinois, United States");
    // Until a choice is pressed nothing is stored. The button's text includes the country, while
    // the stored home name stops at the area.
    EXPECT_FALSE(model->home());
    QTest::mouseClick(editor->choiceButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(model->home());
    EXPECT_EQ(model->home()->name(), "Springfield, Illinois");
    EXPECT_EQ(dismissed, 1);

    // The second editor opens with the home just chosen, "Springfield, Illinois", in its field.
    // Without clearing it, the typed name would be added to that text.
    auto second = open();
    second->field()->clear();
    QTest::keyClicks(second->field(), "Atlantis");
    QTest::keyClick(second->field(), Qt::Key_Return);
    // The fake is shared by both editors, so this query has index 1. An empty answer means not
    // found: the typed text stays for correction and the button goes back to "Find".
    geocoder->answer(1, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->busy(); }, 2000));
    EXPECT_TRUE(second->footer()->text().startsWith(QStringLiteral("Couldn't find \u201cAtlantis\u201d. Type a city")));
    EXPECT_EQ(second->field()->text(), "Atlantis");
    EXPECT_EQ(second->findButton()->text(), "Find");
}

TEST_F(HomeEditorTest, AnAnswerAfterTheSheetClosedIsDropped) {
    auto editor = open();
    QTest::keyClicks(editor->field(), "Portland");
    QTest::keyClick(editor->field(), Qt::Key_Return);
    // The editor goes while its query is still pending. The later answer must neither set a home
    // nor call the close callback, whose target may be gone by then.
    editor.reset();
    geocoder->answer(0, {{portland()}, false, std::nullopt});
    apptest::settle(); // the answer is queued to the gone editor
    EXPECT_FALSE(model->home());
    EXPECT_EQ(dismissed, 0);
}

TEST_F(HomeEditorTest, OpensWithTheCurrentHomeName) {
    model->setHome(QStringLiteral("Boulder, Colorado"), 40.015, -105.27, context());
    auto editor = open();
    EXPECT_EQ(editor->field()->text(), "Boulder, Colorado");
    // The prefilled name counts as a query, so Find is usable without typing.
    EXPECT_TRUE(editor->findButton()->isEnabled());
}

// The editor over the real offline search: it says what it finds, and a
// city is found with its state or country, with or without a comma.
TEST_F(HomeEditorTest, ACityIsFoundWithItsStateOrCountryWithOrWithoutAComma) {
    // Two Portlands and one Lyon, each row following the order of the columns. Areas are keyed by
    // country and code, so "US-OR" leads to Oregon and "US-ME" to Maine.
    const QByteArray cities =
        "{\"format\":1,\"version\":\"t\","
        "\"columns\":[\"name\",\"country\",\"area\",\"latitude\",\"longitude\",\"population\"],"
        "\"countries\":{\"US\":\"United States\",\"FR\":\"France\"},"
        "\"areas\":{\"US-OR\":\"Oregon\",\"US-ME\":\"Maine\",\"FR-ARA\":\"Auvergne-Rh\u00f4ne-Alpes\"},"
        "\"cities\":[[\"Portland\",\"US\",\"US-OR\",45.52,-122.68,632309],"
        "[\"Lyon\",\"FR\",\"FR-ARA\",45.76,4.84,472317],"
        "[\"Portland\",\"US\",\"US-ME\",43.66,-70.26,66881]]}";
    auto search =
        std::make_shared<platform::geocode::OfflineGeocoder>(std::make_shared<platform::geocode::GazetteerSource>(
            [cities](QString* error) { return platform::geocode::Gazetteer::fromJson(cities, error); }));
    // The same city is reached with a comma, without one and in lower case. "portland maine" must
    // pick the smaller Portland over the one with 632309 people. The street address has to fail as
    // a whole, even though its last word is a known city.
    const struct {
        const char* typed;
        const char* home; // none: not found
    } cases[] = {
        {"Portland, Oregon", "Portland, Oregon"}, {"Portland Oregon", "Portland, Oregon"},
        {"portland maine", "Portland, Maine"},    {"Lyon France", "Lyon, Auvergne-Rh\u00f4ne-Alpes"},
        {"1 Main Street, Portland", nullptr},
    };
    for (const auto& c : cases) {
        HomeEditor editor(environment(), search, [] {});
        EXPECT_EQ(editor.field()->placeholderText(), "City, optionally with its state or country");
        // The model is shared by all cases, so from the second one on the editor opens with the
        // home found before.
        editor.field()->clear();
        QTest::keyClicks(editor.field(), c.typed);
        QTest::keyClick(editor.field(), Qt::Key_Return);
        // This relies on busy() being true as soon as Return is handled; otherwise the wait would
        // end before the search had answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.busy(); }, 10000)) << c.typed;
        if (c.home) {
            ASSERT_TRUE(model->home()) << c.typed;
            EXPECT_EQ(model->home()->name(), QString::fromUtf8(c.home)) << c.typed;
        } else {
            EXPECT_EQ(editor.footer()->text(),
                      QStringLiteral("Couldn't find \u201c%1\u201d. Type a city, optionally with its state or "
                                     "country, like \u201cPortland, Oregon\u201d or \u201cLyon France\u201d. "
                                     "Street addresses can't be searched on this computer.")
                          .arg(QString::fromUtf8(c.typed)));
        }
    }
}

// The three steps of the fallback: locality with area, then locality with country when the area is
// empty, as for Monaco, then the typed text when the placemark is blank. The "x" must not show up
// while the placemark has a name.
TEST(HomeNames, LocalityWithAreaElseCountryElseTheQuery) {
    EXPECT_EQ(HomeEditor::homeName(portland(), "x"), "Portland, Oregon");
    EXPECT_EQ(HomeEditor::homeName({"Monaco", "Monaco", "", "Monaco", "MC", 43.7, 7.4}, "x"), "Monaco, Monaco");
    EXPECT_EQ(HomeEditor::homeName({"", "", "", "", "", 0, 0}, "typed"), "typed");
}

} // namespace
