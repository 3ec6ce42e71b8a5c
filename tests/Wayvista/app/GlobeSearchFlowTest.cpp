// The globe search in the main window, used as a person would: type, pick a suggestion with the keys, work in the details, search again.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/PinAtlas.h"
#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "Wayvista/screens/place/PlaceDetailView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTest>

using apptest::AppTest;
using apptest::settle;

namespace {

// Types into the field and takes the first suggestion with Down and Return.
void searchAndPick(wayvista::GlobeSearchField& field, const QString& text) {
    // The click brings the focus back to the field, wherever an earlier step left it.
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    QTest::keyClicks(&field, text);
    settle();
    QAbstractItemView* popup = field.completer()->popup();
    // A fatal check leaves only this helper, not the test that called it; the test then runs on
    // into its own checks.
    ASSERT_TRUE(popup->isVisible()) << text.toStdString();
    // The keys go to the popup, which takes the keyboard while it is open. Down makes the first
    // suggestion current and Return accepts it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    settle();
}

} // namespace

TEST_F(AppTest, SearchKeepsSelectingAfterAClickInTheDetails) {
    auto window = openWindow(storeReport);
    window->activateWindow();
    // Keyboard focus needs an active window, so nothing is typed before the window system reports
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = window->findChild<wayvista::GlobeSearchField*>();
    ASSERT_TRUE(field);

    searchAndPick(*field, QStringLiteral("Bronx"));
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));
    auto* detail = window->findChild<wayvista::PlaceDetailView*>();
    ASSERT_TRUE(detail);

    // Empty space below the last block of the details takes the focus.
    QWidget* content = detail->widget();
    // Halfway across and 4 pixels above the lower edge: for a content of 600 by 900 that is the
    // point (300, 896).
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 4));
    settle();
    // The second search proves something only if the focus really left the field, so the test
    // stops here otherwise.
    ASSERT_FALSE(field->hasFocus());

    searchAndPick(*field, QStringLiteral("San Diego"));
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z2"));
    // A pick empties the field, so the next search starts from no text.
    EXPECT_EQ(field->text(), "");
}

// In list mode the place picked in the search is the list's current row, in view.
TEST_F(AppTest, APlacePickedInTheSearchIsSelectedAndShownInTheList) {
    std::vector<sitemere::Place> places;
    for (int number = 1; number <= 60; ++number) {
        const QByteArray id = "z" + QByteArray::number(number);
        // Numbers are padded to two digits, so 3 becomes "Zoo 03". No name is then the beginning
        // of another, as "Zoo 5" would be of "Zoo 55", and the typed text fits one place.
        const QByteArray name = "Zoo " + QByteArray::number(number).rightJustified(2, '0');
        places.push_back(apptest::place(id.constData(), name.constData()));
    }
    // Has to happen before the window opens: the window keeps a reference to the model, and this
    // assignment destroys the fixture's first one along with its globe.
    model = makeModel(wayvista::StartupCatalogs::of(
        sitemere::PlaceCatalog(std::move(places), QStringLiteral("1"), QStringLiteral("today"))));
    auto window = openWindow(storeReport);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    model->setShowList(true);
    settle();
    auto* list = window->findChild<wayvista::PlaceListView*>();
    ASSERT_TRUE(list);
    auto* field = window->findChild<wayvista::GlobeSearchField*>();

    // First a row far down, then one near the top, so the second pick has to move the selection
    // away from the first and bring the view back if it scrolled.
    for (const char* picked : {"Zoo 55", "Zoo 03"}) {
        SCOPED_TRACE(picked);
        searchAndPick(*field, QString::fromUtf8(picked));
        const QModelIndex current = list->list()->currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(current.data().toString(), QString::fromUtf8(picked));
        // Qt keeps the current row and the selected rows apart, so each is checked.
        EXPECT_TRUE(list->list()->selectionModel()->isSelected(current));
        // Both rectangles are in viewport coordinates, and a row that is cut off at an edge does
        // not count as shown.
        EXPECT_TRUE(list->list()->viewport()->rect().contains(list->list()->visualRect(current)));
    }
}

// A place opened from the search, or kept open while another collection is
// chosen, keeps its own colour in the details and its own pin on the globe.
TEST_F(AppTest, APlaceOutsideTheChosenCollectionKeepsItsOwnColour) {
    using sitemere::CollectionID;
    sitemere::Place shedd = apptest::place("aq:shedd", "Shedd Aquarium");
    shedd.kinds = {sitemere::PlaceKind::aquarium};
    // The places searched for get positions of their own. apptest::place() puts its places at 40,
    // -75, and the pin is looked up by position further down.
    shedd.latitude = 41.87;
    shedd.longitude = -87.61;
    sitemere::Place yellowstone = apptest::place("nps:yell", "Yellowstone National Park");
    yellowstone.kinds = {sitemere::PlaceKind::nationalPark};
    yellowstone.isUSNationalPark = true;
    yellowstone.latitude = 44.6;
    yellowstone.longitude = -110.5;
    // Never searched for; it gives the basketball collections a place of their own while
    // Yellowstone is opened under them.
    sitemere::Place arena = apptest::place("venue:arena", "United Center");
    arena.kinds = {sitemere::PlaceKind::venue};
    arena.tenants = {{QStringLiteral("Bulls"), sitemere::League::nba}};
    model = makeModel(wayvista::StartupCatalogs::of(sitemere::PlaceCatalog(
        {apptest::place("z1", "Bronx Zoo"), shedd, yellowstone, arena}, QStringLiteral("1"), QStringLiteral("today"))));
    model->reload(context());
    auto window = openWindow(storeReport);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = window->findChild<wayvista::GlobeSearchField*>();
    ASSERT_TRUE(field);

    // Each case sets one collection, picks the place, then sets another. In the first, Shedd is
    // picked under aquariums and stays open under zoos, still in the aquarium colour. In the
    // third, Yellowstone is outside the chosen league from the start.
    const struct {
        const char* search;
        CollectionID chosenBefore;
        CollectionID chosenAfter;
        CollectionID own;
    } cases[] = {
        {"Shedd", CollectionID::aquariums(), CollectionID::zoos(), CollectionID::aquariums()},
        {"Shedd", CollectionID::aquariums(), CollectionID::league(sitemere::League::mlb), CollectionID::aquariums()},
        {"Yellowstone", CollectionID::league(sitemere::League::nba), CollectionID::league(sitemere::League::nba),
         CollectionID::usNationalParks()},
        {"Yellowstone", CollectionID::sport(sitemere::Sport::basketball), CollectionID::zoos(),
         CollectionID::usNationalParks()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " under " + c.chosenAfter.id().toStdString());
        model->setFocus(c.chosenBefore);
        settle();
        searchAndPick(*field, QString::fromUtf8(c.search));
        // The selection is left alone here: the details have to stay on the picked place although
        // the new collection does not hold it.
        model->setFocus(c.chosenAfter);
        settle();
        auto* detail = window->findChild<wayvista::PlaceDetailView*>();
        ASSERT_TRUE(detail);
        // Guards against reading the details left open by the case before.
        ASSERT_TRUE(detail->place().name.startsWith(QString::fromUtf8(c.search)));
        const QColor own = wayvista::kit::collectionColor(c.own);

        auto* tile = detail->findChild<wayvista::kit::GlyphTile*>();
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->color(), own);
        QPushButton* button = detail->primaryButton();
        const QImage drawn = button->grab().toImage();
        // Reads the painted button in the middle, 3 pixels below its top, so what counts is the
        // colour drawn and not a property. rgb() leaves transparency out of the comparison.
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, 3)).rgb(), own.rgb());

        // On the globe its pin stands in its own colour where its ring is.
        const sitemere::GeoPoint at = detail->place().coordinate();
        const auto& inputs = globe().inputs();
        const auto pin = std::find_if(inputs.begin(), inputs.end(), [&](const sitemere::ClusterInput& input) {
            // Exact equality of doubles works only while the coordinates reach the globe's input
            // unchanged.
            return input.point.latitude == at.latitude && input.point.longitude == at.longitude;
        });
        // Reaching the end means that the open place has no pin under the chosen collection; the
        // iterator must not be read then.
        ASSERT_NE(pin, inputs.end());
        EXPECT_EQ(pin->style, wayvista::PinAtlas::row(c.own));
    }
}
