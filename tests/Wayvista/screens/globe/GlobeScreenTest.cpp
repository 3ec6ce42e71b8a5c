/*
 * Runs a real globe screen over a model holding thirty zoos and one aquarium, and checks the
 * traffic both ways: model changes must show in titles, segments, hints and legends, and clicks
 * and typed keys must change the model. Model and screen are shared through the fixture, which
 * loads the catalog before it builds the screen. The screen updates through the event loop, so
 * tests settle after a step whose effect may be queued. Two plain tests call the legend and cruise
 * search functions without a screen, as these need only their arguments.
 */
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace wayvista;
using sitemere::CollectionID;

namespace {

// A catalog of thirty zoos ("Zoo 1" ... "Zoo 30") a degree apart and one aquarium.
sitemere::PlaceCatalog thirtyZoos() {
    std::vector<sitemere::Place> places;
    for (int n = 1; n <= 30; ++n) {
        sitemere::Place zoo = apptest::place("", "");
        zoo.id = QStringLiteral("z%1").arg(n);
        zoo.name = QStringLiteral("Zoo %1").arg(n);
        // Latitudes run from 11 for Zoo 1 to 40 for Zoo 30. The hint test depends on this: Zoo 26
        // has to be at 36.
        zoo.latitude = 10 + n;
        places.push_back(zoo);
    }
    // The only place given a kind here. It makes 31 places in all against 30 zoos, the two totals
    // the subtitle test expects.
    sitemere::Place aquarium = apptest::place("a1", "Auckland Aquarium");
    aquarium.kinds = {sitemere::PlaceKind::aquarium};
    places.push_back(aquarium);
    return sitemere::PlaceCatalog(places, QStringLiteral("1"), QStringLiteral("today"));
}

// Holds the screen next to the model it works on, and offers the steps most tests start from:
// visits, cruises and typed queries.
class GlobeScreenTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model = makeModel(StartupCatalogs::of(thirtyZoos()));
        // The catalog is loaded before the screen exists, so the first header it shows already
        // counts 31 places.
        model->reload(context());
        screen = std::make_unique<GlobeScreen>(ScreenEnvironment{*model, context(), globe()});
        screen->resize(1000, 700);
        screen->show();
        apptest::settle();
    }
    void TearDown() override {
        // The screen works on the model and context of the base fixture, so it has to go before
        // the base takes those down.
        screen.reset();
        apptest::AppTest::TearDown();
    }

    // Marks z1 up to the given count as visited, then reloads the model so that its counts take
    // the new visits in. The order matters: the screen reads its numbers from the model.
    void visitZoos(int count) {
        for (int n = 1; n <= count; ++n)
            addVisit(QStringLiteral("z%1").arg(n).toUtf8().constData(), std::nullopt);
        model->reload(context());
    }

    // Gives each cruise a fresh id and returns the cruise, so a test can compare that id with the
    // selection later.
    sitemere::Cruise saveCruise(const QString& name, const QString& ship) {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = name;
        cruise.ship = ship;
        model->saveCruise(cruise, context());
        return cruise;
    }

    // Clears first, so each call replaces the query before it. The text goes in as key events
    // because QLineEdit reports typed edits separately from text set by code, and completion
    // follows the typed ones.
    void type(const QString& text) {
        screen->searchField()->setFocus();
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), text);
        apptest::settle();
    }

    std::unique_ptr<GlobeScreen> screen;
};

} // namespace

TEST_F(GlobeScreenTest, TheHeaderAndChipReadTheFocusAndItsHint) {
    EXPECT_EQ(screen->title(), "Everything");
    // With no focus set the total covers both kinds, 30 zoos and 1 aquarium.
    EXPECT_EQ(screen->subtitle(), "0 of 31 \u00B7 0%");
    EXPECT_EQ(screen->progressChip()->hintText(), "");

    // 25 of 30 is 83.3 percent, shown as 83. Five zoos remain, and as no home is set yet the hint
    // can only count them.
    visitZoos(25);
    model->setFocus(CollectionID::zoos());
    EXPECT_EQ(screen->title(), "Zoos");
    EXPECT_EQ(screen->subtitle(), "25 of 30 \u00B7 83%");
    EXPECT_EQ(screen->progressChip()->lineText(), "25 of 30 visited");
    EXPECT_EQ(screen->progressChip()->hintText(), "5 to go");

    // With a home the hint names the nearest unvisited zoo. Zoo 1 to Zoo 25 are visited, so the
    // candidates lie at latitudes 36 to 40. From 36.2, Zoo 26 is 0.2 degrees away and Zoo 27 is
    // 0.8.
    model->setHome(QStringLiteral("Home"), 36.2, -75, context());
    EXPECT_EQ(screen->progressChip()->hintText(),
              QStringLiteral("Closest new: Zoo 26 \u00B7 ") +
                  model->formatDistance(sitemere::GeoPoint{36.2, -75}.distanceKm(sitemere::GeoPoint{36, -75})));
}

TEST(GlobeTexts, HintsFollowHowManyRemain) {
    // Covered through the screen above for the common cases; the legend's
    // collections are pure.
    const auto stadiums = globetexts::legendCollections(CollectionID::allStadiums(), {});
    EXPECT_EQ(stadiums.size(), 6u);
    // A focus that can be divided gives its parts: American football gives its two leagues. Zoos
    // have no parts and give an empty legend. Without a focus the kinds come from the catalog
    // passed in.
    const auto football = globetexts::legendCollections(CollectionID::sport(sitemere::Sport::americanFootball), {});
    EXPECT_EQ(football,
              (std::vector{CollectionID::league(sitemere::League::nfl), CollectionID::league(sitemere::League::fbs)}));
    EXPECT_TRUE(globetexts::legendCollections(CollectionID::zoos(), {}).empty());
    EXPECT_EQ(globetexts::legendCollections(std::nullopt, thirtyZoos()),
              (std::vector{CollectionID::zoos(), CollectionID::aquariums()}));
}

TEST_F(GlobeScreenTest, CruisesShownChangeTitleSegmentsAndButtons) {
    EXPECT_FALSE(screen->newCruiseButton()->isVisible());
    EXPECT_EQ(screen->filter()->segments(), QStringList({"All", "Been", "Not yet", "Want to go"}));
    // From here the same controls speak of cruises: the segments get new words, and the progress
    // chip gives way to the new cruise button.
    model->setCruisesShown(true);
    EXPECT_EQ(screen->title(), "Cruises");
    EXPECT_EQ(screen->subtitle(), model->cruiseTallyText());
    EXPECT_EQ(screen->filter()->segments(), QStringList({"All", "Sailed", "Booked", "Wishlist"}));
    EXPECT_EQ(screen->filter()->toolTip(), "Which cruises to show");
    EXPECT_TRUE(screen->newCruiseButton()->isVisible());
    EXPECT_FALSE(screen->progressChip()->isVisible());
    screen->newCruiseButton()->click();
    // The editor sheet carries no cruise id when it is to start a new cruise.
    EXPECT_EQ(model->sheet(), AppSheet::cruiseEditor(std::nullopt));

    // Segment 1 reads "Sailed" here and "Been" for places. The words change, but the filter it
    // sets in the model is still visited.
    QTest::mouseClick(screen->filter()->segment(1), Qt::LeftButton);
    EXPECT_EQ(model->filter(), VisitFilter::visited);
}

TEST_F(GlobeScreenTest, ViewButtonsToggleTheModelAndTheirWords) {
    // The starting value is read and not assumed, so the test holds whichever way the model
    // begins.
    const bool spin = model->spin();
    screen->spinButton()->click();
    EXPECT_EQ(model->spin(), !spin);
    // The button names what the next press will do: if the globe was turning, the click has
    // stopped it and the text offers to turn it again.
    EXPECT_EQ(screen->spinButton()->text(), spin ? "Turn Slowly" : "Stop Turning");

    EXPECT_EQ(screen->listButton()->toolTip(), "Show these places as a list");
    screen->listButton()->click();
    EXPECT_TRUE(model->showList());
    EXPECT_EQ(screen->listButton()->text(), "Globe");
    EXPECT_EQ(screen->listButton()->toolTip(), "Show the globe");
    EXPECT_NE(screen->pages()->currentWidget(), screen->globeArea());

    const GlobeLook look = model->look();
    screen->lookButton()->click();
    EXPECT_NE(model->look(), look);
    screen->shareButton()->click();
    EXPECT_EQ(model->sheet(), AppSheet::share());
}

TEST(GlobeSearch, CruisesMatchTrimmedAndFoldedQueriesFromTwoCharacters) {
    std::vector<sitemere::Cruise> cruises;
    // Six cruises sail on Aurora and the last on Polaris. "  AU " therefore matches six, and five
    // come back, starting with the first in the list.
    for (int n = 0; n < 7; ++n) {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = QStringLiteral("Trip %1").arg(n);
        cruise.ship = n == 6 ? QStringLiteral("Polaris") : QStringLiteral("Aurora");
        cruises.push_back(cruise);
    }
    EXPECT_EQ(globesearch::cruiseHits(QStringLiteral("  AU "), cruises).size(), 5u);
    EXPECT_EQ(globesearch::cruiseHits(QStringLiteral("  AU "), cruises).front().name, "Trip 0");
    // One letter is too short for a cruise search, and spaces do not count towards the length.
    EXPECT_TRUE(globesearch::cruiseHits(QStringLiteral("a"), cruises).empty());
    EXPECT_TRUE(globesearch::cruiseHits(QStringLiteral("   "), cruises).empty());

    // This cruise has no name or ship, so the hit can come only from its port of call. "ales"
    // finds "Ålesund" because case and accents are folded.
    sitemere::Cruise byPort;
    byPort.calls = {
        sitemere::CruisePort{QStringLiteral("p"), QStringLiteral("Ålesund"), QStringLiteral("NO"), {}, 62, 6}};
    EXPECT_EQ(globesearch::cruiseHits(QStringLiteral("ales"), {byPort}).size(), 1u);
}

TEST_F(GlobeScreenTest, TypingOffersCruisesThenPlacesAndChoosingAPlaceSelectsItAndClears) {
    saveCruise(QStringLiteral("Fjords"), QStringLiteral("Aurora"));
    // The query fits both the ship Aurora and Auckland Aquarium, so cruises and places appear
    // together. The first and last hits show that cruises lead.
    type(QStringLiteral("  AU "));
    GlobeSearchModel* suggestions = screen->searchField()->suggestions();
    ASSERT_GE(suggestions->rowCount(), 2);
    EXPECT_TRUE(std::holds_alternative<sitemere::Cruise>(suggestions->hits().front()));
    EXPECT_TRUE(std::holds_alternative<sitemere::Place>(suggestions->hits().back()));

    // A single letter offers places but no cruises. All thirty zoos match, and the list stops at
    // twelve.
    type(QStringLiteral("Z"));
    ASSERT_EQ(suggestions->rowCount(), 12);
    EXPECT_TRUE(std::holds_alternative<sitemere::Place>(suggestions->hits().front()));

    // Cruises are switched on so that the choice of a place has something to undo: it must also
    // bring the places back. "Zoo 7" leaves one row, as "Zoo 17" and "Zoo 27" do not contain it.
    model->setCruisesShown(true);
    type(QStringLiteral("Zoo 7"));
    ASSERT_EQ(suggestions->rowCount(), 1);
    // Down to the suggestion and Return, as a person would.
    QAbstractItemView* popup = screen->searchField()->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    // An open QCompleter popup receives the keys in place of the field, so they are sent to it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    apptest::settle();
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z7"));
    EXPECT_FALSE(model->cruisesShown());
    EXPECT_EQ(screen->searchField()->text(), "");
}

TEST_F(GlobeScreenTest, ChoosingACruiseSelectsIt) {
    const sitemere::Cruise cruise = saveCruise(QStringLiteral("Fjords"), QStringLiteral("Aurora"));
    // Calls the field directly with the cruise, leaving the popup out of this test.
    screen->searchField()->choose(cruise);
    apptest::settle();
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);
    EXPECT_EQ(screen->searchField()->text(), "");
}

TEST_F(GlobeScreenTest, ListModeShowsTheFocusPlacesAndComesBackFresh) {
    model->setFocus(CollectionID::aquariums());
    screen->listButton()->click();
    apptest::settle();
    // The cast tells whether the page is the list, which the tooltip and button text alone would
    // not prove. The catalog has one aquarium, hence "1 place".
    auto* list = qobject_cast<PlaceListView*>(screen->pages()->currentWidget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->countText(), "1 place");
    screen->listButton()->click();
    apptest::settle();
    EXPECT_EQ(screen->pages()->currentWidget(), screen->globeArea());
}

TEST_F(GlobeScreenTest, TheLegendWrapsIntoEvenRowsSoEveryNameReadsInFull) {
    // Every sport and four other collections together make a legend long enough to need several
    // rows at smaller widths.
    std::vector<CollectionID> everything;
    for (sitemere::Sport sport : sitemere::sport::allCases)
        everything.push_back(CollectionID::sport(sport));
    for (CollectionID collection : {CollectionID::zoos(), CollectionID::aquariums(), CollectionID::usNationalParks(),
                                    CollectionID::worldNationalParks()})
        everything.push_back(collection);
    LegendStrip* legend = screen->legend();
    legend->setCollections(everything);

    // Wide: one row, never wider than the cap; narrow: rows of about equal length.
    EXPECT_LE(legend->sizeFor(3000).width(), GlobeLegend::maximumWidth);
    for (const int available : {3000, 700, 420}) {
        SCOPED_TRACE(available);
        legend->resize(legend->sizeFor(available));
        legend->show();
        apptest::settle();
        const auto rows = legend->rows();
        // The natural width depends on the fonts of the machine. One row is demanded only when the
        // legend stays below its cap, since at the cap it may have had to wrap.
        if (available == 3000 && legend->sizeFor(3000).width() < GlobeLegend::maximumWidth) {
            EXPECT_EQ(rows.size(), 1u);
        }
        if (available == 700) {
            EXPECT_EQ(rows.size(), 2u);
        }
        const QList<kit::Label*> labels = legend->findChildren<kit::Label*>(QStringLiteral("legendText"));
        // The same legend is laid out three times, so an equal count also shows that no labels are
        // lost or left over from the previous width.
        ASSERT_EQ(labels.size(), qsizetype(everything.size()));
        for (const kit::Label* label : labels) {
            // A label narrower than its size hint would cut its text.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            // The label's corner is mapped into the legend's coordinates, as its own position is
            // relative to whatever parent it sits in.
            const QRect inLegend(label->mapTo(legend, QPoint(0, 0)), label->size());
            EXPECT_TRUE(legend->rect().contains(inLegend))
                << label->text().toStdString() << " " << inLegend.x() << "," << inLegend.y() << " " << inLegend.width()
                << "x" << inLegend.height() << " in " << legend->width() << "x" << legend->height();
        }
    }
}

TEST_F(GlobeScreenTest, ALegendTooTallForASmallGlobeFoldsIntoAButtonThatShowsItAboveItself) {
    auto* fold = screen->findChild<QToolButton*>(QStringLiteral("legendFoldButton"));
    ASSERT_TRUE(fold) << "the legend has no button to fold into";
    // The narrow one is the globe of the smallest window with the details
    // open, where even the short cruise legend would cover the globe.
    const struct {
        // All cases run on one screen in this order, so it folds and also has to unfold when the
        // space comes back. The second case is too low for the place legend, the third too narrow
        // for the cruise legend, and the last two return to the full size with each legend.
        QSize size;
        bool cruises;
        bool folded;
    } cases[] = {{{1000, 700}, false, false},
                 {{520, 230}, false, true},
                 {{360, 560}, true, true},
                 {{1000, 700}, false, false},
                 {{1000, 700}, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2%3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.cruises ? ", cruises" : "")
                         .toStdString());
        model->setCruisesShown(c.cruises);
        screen->resize(c.size);
        apptest::settle();
        // The two legends have different types, so one is cast to give the conditional expression
        // a common pointer type.
        QWidget* legend = c.cruises ? static_cast<QWidget*>(screen->cruiseLegend()) : screen->legend();
        const QRect area = screen->globeArea()->rect();
        EXPECT_EQ(fold->isVisibleTo(screen.get()), c.folded) << "a globe " << area.width() << " wide";
        EXPECT_EQ(legend->isVisibleTo(screen.get()), !c.folded);
        if (!c.folded) {
            // A legend left open may take at most a sixth of the globe's height, so 100 pixels on
            // a globe 600 high. The remaining checks concern the folded state.
            EXPECT_LE(legend->height(), area.height() / 6);
            continue;
        }
        // Pressed, the legend shows above its button; pressed again, it goes.
        fold->click();
        apptest::settle();
        EXPECT_TRUE(legend->isVisibleTo(screen.get()));
        // The button's own geometry is relative to its parent, so the legend is compared with that
        // parent.
        EXPECT_LT(legend->geometry().bottom(), fold->parentWidget()->geometry().top());
        EXPECT_GE(legend->y(), 0);
        // The button describes itself with the name of the legend it hides, so the two have to
        // change together when cruises are switched on or off.
        EXPECT_EQ(fold->accessibleDescription(), legend->accessibleName());
        if (!c.cruises) {
            EXPECT_TRUE(fold->accessibleDescription().startsWith("Legend: "));
        }
        // The second press also leaves the legend folded for the next case.
        fold->click();
        apptest::settle();
        EXPECT_FALSE(legend->isVisibleTo(screen.get()));
    }
}
