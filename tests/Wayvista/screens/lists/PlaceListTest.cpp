/*
 * Checks the list of places from its ordering rules up to the mouse and the keyboard. The free
 * functions in placelist are tested on bare values, while the fixture loads the model, opens a
 * view on it and lets events settle before a test acts. Most view tests act on the widget and then
 * read the model, which shows whether a gesture logged a visit, selected a place or did neither.
 * Those two effects are kept apart throughout, because a visit is the user's record and a
 * selection is not.
 */
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseListView.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/kit/EmptyState.h"
#include "Wayvista/screens/lists/PlaceListOrder.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/screens/HostileScreens.h"

#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace wayvista;
using sitemere::CollectionID;

namespace {

// The country is a two-letter code, not a name. An empty one stands for a place whose country is
// unknown.
sitemere::Place named(const char* id, const char* name, const char* country = "US") {
    sitemere::Place place = apptest::place(id, name);
    place.country = QString::fromUtf8(country);
    return place;
}

QStringList names(const std::vector<sitemere::Place>& places) {
    QStringList result;
    for (const sitemere::Place& place : places)
        result << place.name;
    return result;
}

class PlaceListTest : public apptest::AppTest {
  protected:
    // The model is loaded before the view is built on it, and events are settled so that the rows
    // have their geometry before a test clicks on them.
    void open(std::optional<CollectionID> collection) {
        model->reload(context());
        view = std::make_unique<PlaceListView>(ScreenEnvironment{*model, context(), globe()}, collection);
        view->resize(500, 400);
        view->show();
        apptest::settle();
    }
    // The view holds references to the model and the globe, so it has to go before the base class
    // tears those down.
    void TearDown() override {
        view.reset();
        apptest::AppTest::TearDown();
    }
    // The circle is painted by the delegate and is no widget, so the click goes to the viewport at
    // the place the delegate gives for that row.
    void clickCircle(int row) {
        QListView* list = view->list();
        const QRect rect = list->visualRect(view->rows()->index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, PlaceRowDelegate::circleRect(rect).center());
        apptest::settle();
    }
    std::unique_ptr<PlaceListView> view;
};

} // namespace

TEST(PlaceListOrder, NamesSortLikeFileNamesAndCountriesByTheirNames) {
    using placelist::Sort;
    // Digits compare as numbers and case is ignored: "aquarium 2" comes before "Aquarium 10",
    // where a plain comparison would put the capital A and the 1 first.
    EXPECT_EQ(names(placelist::sorted({named("1", "Bird Park"), named("2", "Aquarium 10"), named("3", "aquarium 2")},
                                      Sort::name, std::nullopt)),
              QStringList({"aquarium 2", "Aquarium 10", "Bird Park"}));
    // Ordered by country name, then by place name. AX is the Åland Islands, which belongs among
    // the As and not after Z. A blank code and the unknown ZZ share the end, where Nowhere Zoo
    // precedes Odd Zoo by name.
    EXPECT_EQ(names(placelist::sorted({named("1", "Nowhere Zoo", ""), named("2", "Zoo 10", "JP"),
                                       named("3", "Maple Zoo", "CA"), named("4", "Zoo 9", "JP"),
                                       named("5", "Island Zoo", "AX"), named("6", "Odd Zoo", "ZZ")},
                                      Sort::country, std::nullopt)),
              QStringList({"Island Zoo", "Maple Zoo", "Zoo 9", "Zoo 10", "Nowhere Zoo", "Odd Zoo"}));
    // Without a home there is nothing to measure from, so distance order falls back to names.
    EXPECT_EQ(names(placelist::sorted({named("1", "B"), named("2", "A")}, Sort::distance, std::nullopt)),
              QStringList({"A", "B"}));
    EXPECT_EQ(placelist::countText(1), "1 place");
    EXPECT_EQ(placelist::countText(1234), "1,234 places");
    EXPECT_EQ(placelist::countText(0), "0 places");
}

TEST_F(PlaceListTest, SecondLinesNameTheCollectionsTeamsAndNeverDangle) {
    sitemere::Place venue = named("v1", "Arena");
    venue.area = QStringLiteral("California");
    venue.kinds = {sitemere::PlaceKind::venue};
    venue.tenants = {{QStringLiteral("Lakers"), sitemere::League::nba},
                     {QStringLiteral("Kings"), sitemere::League::nhl}};
    open(std::nullopt);
    // In a league's list only that league's team is named. With no collection both tenants of the
    // arena are.
    EXPECT_EQ(placelist::subtitle(venue, CollectionID::league(sitemere::League::nba), *model),
              "Lakers \u00B7 California, United States");
    EXPECT_EQ(placelist::subtitle(venue, std::nullopt, *model), "Lakers, Kings \u00B7 California, United States");

    sitemere::Place bare = named("b1", "Bare", "");
    // With no area, country or home there is no part left to join, so the line is empty and not a
    // lone dot.
    EXPECT_EQ(placelist::subtitle(bare, std::nullopt, *model), "");
    // The home is put where the test places lie, which is why the distances below are 0. A
    // distance on its own then stands without a dot before it.
    model->setHome(QStringLiteral("Home"), 40, -75, context());
    EXPECT_EQ(placelist::subtitle(bare, std::nullopt, *model), model->formatDistance(0));
    EXPECT_EQ(placelist::subtitle(named("z9", "Zoo"), std::nullopt, *model),
              QStringLiteral("United States \u00B7 ") + model->formatDistance(0));
}

TEST_F(PlaceListTest, ANarrowListScrollsOnlyDownAndElidesItsRows) {
    sitemere::Place longName = named("l1", "Abruzzo, Lazio and Molise National Park of the Central Apennines");
    longName.area = QStringLiteral("Abruzzo");
    longName.country = QStringLiteral("IT");
    // The model is replaced before open(), since the view keeps the model it was built with.
    model = makeModel(
        StartupCatalogs::of(sitemere::PlaceCatalog({longName, named("z1", "Bronx Zoo"), named("z2", "San Diego Zoo")},
                                                   QStringLiteral("1"), QStringLiteral("today"))));
    open(std::nullopt);
    // Down to the narrowest the list gets beside the sidebar and the details.
    for (const int width : {500, 280, 220}) {
        SCOPED_TRACE(width);
        view->resize(width, 400);
        apptest::settle();
        QListView* list = view->list();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        const QRect viewport = list->viewport()->rect();
        const QModelIndex row = view->rows()->index(0);
        // The long name has to be the row measured: Abruzzo sorts before Bronx and San Diego, and
        // a short name would pass without eliding.
        ASSERT_EQ(row.data().toString(), longName.name);
        const QRect rect = list->visualRect(row);
        EXPECT_LE(rect.right(), viewport.right());

        // The name ends in an ellipsis inside the row: the row's right margin is bare.
        const QImage shown = list->viewport()->grab().toImage();
        // The grabbed picture is in device pixels while the rectangles are in logical ones, so
        // positions are scaled before a pixel is read.
        const qreal scale = shown.devicePixelRatio();
        // The ground colour is sampled from the row itself, near its top right corner, so the
        // check works with any palette or row shading.
        const QColor background = shown.pixelColor(int((viewport.right() - 1) * scale), int((rect.top() + 2) * scale));
        // Covers the last eight columns but one. In a viewport 200 wide, right() is 199 and the
        // loop runs from 191 to 198.
        for (int x = viewport.right() - 8; x < viewport.right(); ++x) {
            for (int y = rect.top() + 2; y < rect.bottom() - 2; ++y)
                ASSERT_EQ(shown.pixelColor(int(x * scale), int(y * scale)), background) << x << "," << y;
        }
    }
}

TEST_F(PlaceListTest, TheCirclePressedTwiceLogsOneVisitThenSelects) {
    open(CollectionID::zoos());
    EXPECT_EQ(view->countText(), "2 places");
    // The first click logs the visit and leaves the selection alone. The second finds the place
    // visited and selects it, so a double press cannot log two visits.
    clickCircle(0);
    EXPECT_TRUE(model->log().visited(QStringLiteral("z1")));
    EXPECT_EQ(model->log()[QStringLiteral("z1")].visitCount(), 1);
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
    clickCircle(0);
    EXPECT_EQ(model->log()[QStringLiteral("z1")].visitCount(), 1);
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));

    // A click on the name selects without logging.
    const QRect second = view->list()->visualRect(view->rows()->index(1));
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, second.center());
    apptest::settle();
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z2"));
    EXPECT_FALSE(model->log().visited(QStringLiteral("z2")));
}

// A visit must not be logged by a key meant for moving about, so each key that a list view might
// act on is pressed and the records are read after it.
TEST_F(PlaceListTest, KeysOnARowChangeNoRecordAndOnlyTheFocusedCheckButtonLogsAVisit) {
    open(std::nullopt);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QListView* list = view->list();
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(view->rows()->index(0));

    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The order matters: Down moves the current row before Return and Enter act on it. Those two
    // may select a place but must not log one.
    const Key keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier},
        {"Select", Qt::Key_Select, Qt::NoModifier},
        {"Insert", Qt::Key_Insert, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Plus", Qt::Key_Plus, Qt::NoModifier},
        {"F2", Qt::Key_F2, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Enter", Qt::Key_Enter, Qt::NoModifier},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        QTest::keyClick(list, key.key, key.modifiers);
        apptest::settle();
        EXPECT_TRUE(model->records().empty());
        // Were the focus lost, the remaining keys would no longer tell anything about the list.
        EXPECT_TRUE(list->hasFocus());
    }
    // Type-ahead moves to the row and changes nothing either.
    QTest::keyClicks(list, QStringLiteral("San Diego Zoo"));
    apptest::settle();
    EXPECT_TRUE(model->records().empty());
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(view->rows()->place(list->currentIndex())->id, QStringLiteral("z2"));

    // Return on a row opens its place.
    model->setSelectedPlaceID(std::nullopt);
    QTest::keyClick(list, Qt::Key_Return);
    apptest::settle();
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z2"));
    EXPECT_TRUE(model->records().empty());

    // Tab reaches the row's check button; Space on it logs the visit.
    QTest::keyClick(list, Qt::Key_Tab);
    // The button is looked up after the Tab, and its name must speak of the row that type-ahead
    // made current.
    auto* check = view->findChild<QToolButton*>(QStringLiteral("checkButton"));
    ASSERT_TRUE(check);
    ASSERT_TRUE(check->hasFocus());
    EXPECT_EQ(check->accessibleName(), "Been here: San Diego Zoo");
    QTest::keyClick(check, Qt::Key_Space);
    apptest::settle();
    EXPECT_TRUE(model->log().visited(QStringLiteral("z2")));
    EXPECT_FALSE(model->log().visited(QStringLiteral("z1")));
    EXPECT_EQ(model->records().size(), 1u);
    // Logging redraws the row, and the focus must survive that for a keyboard user to go on from
    // here.
    EXPECT_TRUE(check->hasFocus());
}

TEST_F(PlaceListTest, AnEmptyListSaysWhyForTheFilter) {
    // Nothing is visited in the fixture, so this filter leaves no rows. The later filter changes
    // reach the open view directly, without settling events.
    model->setFilter(VisitFilter::visited);
    open(std::nullopt);
    EXPECT_TRUE(view->showsEmptyState());
    EXPECT_EQ(view->emptyState()->message(), "Places you've been show here.");
    model->setFilter(VisitFilter::wantToGo);
    EXPECT_EQ(view->emptyState()->message(), "Places you want to go show here.");
    model->setFilter(VisitFilter::all);
    EXPECT_FALSE(view->showsEmptyState());
}

TEST_F(PlaceListTest, DistanceOrderWaitsForAHome) {
    open(std::nullopt);
    QAction* distance = view->sortButton()->menu()->findChild<QAction*>(QStringLiteral("distance"));
    ASSERT_TRUE(distance);
    EXPECT_FALSE(distance->isEnabled());
    // The order is refused even when set from code and not from the disabled menu entry, so it
    // stays at names.
    view->setSort(placelist::Sort::distance);
    EXPECT_EQ(view->sort(), placelist::Sort::name);
    model->setHome(QStringLiteral("Home"), 40, -75, context());
    // Setting a home enables the entry of the menu that is already built. The menu need not be
    // opened again.
    EXPECT_TRUE(distance->isEnabled());
    distance->trigger();
    EXPECT_EQ(view->sort(), placelist::Sort::distance);
}

namespace {
// One initialiser registers three screens while the program loads. The constant exists just to
// give that code a place to run.
const bool listsRegistered = [] {
    screenstest::registerHostileScreen("place list", [](screenstest::HostileWorld& world) -> QWidget* {
        return new PlaceListView(world.environment(), std::nullopt);
    });
    screenstest::registerHostileScreen("cruise list", [](screenstest::HostileWorld& world) -> QWidget* {
        return new CruiseListView(world.environment(), false);
    });
    screenstest::registerHostileScreen("globe screen with the search typed", [](screenstest::HostileWorld& world) {
        auto* screen = new GlobeScreen(world.environment());
        // The search text is set before the screen is handed over, so that its results are covered
        // too.
        screen->searchField()->setText(QStringLiteral("Zoo"));
        return screen;
    });
    return true;
}();
} // namespace
