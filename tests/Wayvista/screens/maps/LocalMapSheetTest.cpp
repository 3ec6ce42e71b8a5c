// The local map sheet: which places it pins (radius, wrap, limit, focus), what picking a pin does
// and when its pictures are read.
#include "../HostileScreens.h"
#include "../place/PlaceScreenFixture.h"

#include "PlacesData/PlacesData.h"
#include "Wayvista/screens/maps/LocalMapSheet.h"
#include "Wayvista/screens/maps/MapSources.h"
#include "Wayvista/screens/maps/PlacePin.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "platform/maps/MapView.h"

#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <memory>

using namespace wayvista;
using placetest::makePlace;

namespace {

// Registered while the program loads. The sheet is centred on the world's own place and titled
// with its name, so odd coordinates and odd names both reach the map.
const bool registered =
    screenstest::registerHostileScreen("local map sheet", [](screenstest::HostileWorld& world) -> QWidget* {
        const sitemere::Place& place = world.place();
        return screens::sheet(AppSheet::localMap({place.latitude, place.longitude}, place.name), world.environment(),
                              {}, nullptr);
    });

// A place `km` due north of `center` along the meridian.
sitemere::Place northOf(const sitemere::GeoPoint& center, double km, const char* id) {
    // Kilometres divided by the length of one degree along a meridian. On an Earth of 6371 km
    // radius that is about 111.2 km, so 150 km comes to about 1.35 degrees. The longitude stays
    // the same, so no correction for latitude is needed.
    const double degrees = km / (sitemere::GeoPoint::earthRadiusKm * 3.14159265358979323846 / 180.0);
    return makePlace(id, id, center.latitude + degrees, center.longitude);
}

TEST(NearbyPlaces, ThePlaceAtTheRadiusIsInAndOneBeyondIsOut) {
    const sitemere::GeoPoint center{39.7, -105.0};
    const sitemere::Place at = northOf(center, 150, "at");
    const sitemere::Place beyond = northOf(center, 150.1, "beyond");
    const double atKm = sitemere::GeoPoint{at.latitude, at.longitude}.distanceKm(center);
    // Whatever the rounding of the degrees, a place whose distance is the radius stays.
    const auto ids = [](const std::vector<sitemere::Place>& places) {
        // Keeps the order of the result, which the comparisons below depend on.
        std::vector<QString> out;
        for (const auto& place : places)
            out.push_back(place.id);
        return out;
    };
    // The measured distance itself is passed as the radius, which makes this a test of exact
    // equality: a place at the radius counts as inside.
    EXPECT_EQ(ids(LocalMapSheet::nearbyPlaces({beyond, at}, center, atKm, 400)), std::vector<QString>{"at"});
    EXPECT_NEAR(atKm, 150, 1e-9);
    EXPECT_TRUE(LocalMapSheet::nearbyPlaces({beyond}, center, 150, 400).empty());
}

TEST(NearbyPlaces, LongitudesWrapAcrossTheAntimeridian) {
    // The two longitudes are 0.2 degrees apart over the antimeridian, about 21 km at this
    // latitude. Plain subtraction would make it 359.8 degrees and lose the place.
    const auto found =
        LocalMapSheet::nearbyPlaces({makePlace("fiji", "East", -17.0, 179.9)}, {-17.0, -179.9}, 150, 400);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "fiji");
}

TEST(NearbyPlaces, AtMostTheLimitNearestFirstAndTiesInPoolOrder) {
    const sitemere::GeoPoint center{0, 0};
    std::vector<sitemere::Place> pool;
    // Whole-number division puts the ids in pairs: p0 and p1 lie at 100 km, p2 and p3 at 99.8, and
    // so on to p448 and p449 at 100 - 224 × 0.2 = 55.2 km.
    for (int i = 0; i < 450; ++i) {
        const QByteArray id = "p" + QByteArray::number(i);
        // Two places at each distance, added farthest first.
        pool.push_back(northOf(center, 100.0 - (i / 2) * 0.2, id.constData()));
        pool.back().id = QString::fromLatin1(id);
    }
    const auto found = LocalMapSheet::nearbyPlaces(pool, center, 150, 400);
    ASSERT_EQ(found.size(), 400u);
    // The nearest pair was added last, so coming first shows the sorting, and p448 before p449
    // shows that a tie keeps the order of the pool.
    EXPECT_EQ(found[0].id, "p448");
    EXPECT_EQ(found[1].id, "p449");
    // The limit takes 200 pairs from the near end, the last being p50 and p51 at 95 km. This needs
    // the sorting to come before the cut, or the first 400 of the pool would stay.
    EXPECT_EQ(found[398].id, "p50");
    EXPECT_EQ(found[399].id, "p51"); // p0 to p49, the 50 farthest, are left out
}

class LocalMapSheetTest : public placetest::PlaceScreenTest {};

TEST_F(LocalMapSheetTest, PinsTheFocusCollectionAndFallsBackToEverything) {
    int dismissed = 0;
    LocalMapSheet sheet({39.75, -104.95}, environment(), [&] { ++dismissed; });
    // With no focus collection set, places of all kinds are pinned, the nearest first.
    EXPECT_EQ(sheet.pinnedIDs(), (std::vector<QString>{"zoo:denver", "aq:denver", "nps:romo"}));
    model->setFocus(sitemere::CollectionID::aquariums());
    // The same sheet follows a change of focus after it is built, without being opened again.
    EXPECT_EQ(sheet.pinnedIDs(), std::vector<QString>{"aq:denver"});
    // The map opens with the whole circle in view.
    sheet.resize(900, 680);
    const auto projection = sheet.map()->projection();
    // The height is the shorter side, so the diameter of the circle has to fit into 680 pixels.
    // For a radius of 150 km that is 300000 m, or at least about 441 m to a pixel.
    EXPECT_GE(projection.metresPerPixel() * 680, 2 * LocalMapSheet::radiusKm * 1000);
}

TEST_F(LocalMapSheetTest, TheOpenedPlaceIsPinnedAndMarkedEvenOutsideTheFocusCollection) {
    // A zoo opened from the search while the sidebar shows the aquariums.
    model->setFocus(sitemere::CollectionID::aquariums());
    LocalMapSheet sheet(
        {39.75, -104.95}, environment(), [] {}, nullptr, QStringLiteral("zoo:denver"));
    // The opened place is added to the aquariums, which are still pinned as well. Without it the
    // map would be centred on a place it does not show.
    EXPECT_EQ(sheet.pinnedIDs(), (std::vector<QString>{"zoo:denver", "aq:denver"}));
    EXPECT_EQ(sheet.map()->selectedPin(), QStringLiteral("zoo:denver"));
    // Once, when the focus collection holds it too.
    model->setFocus(sitemere::CollectionID::zoos());
    // The focus collection now brings the same zoo by itself, and two pins for one id would lie on
    // top of each other.
    EXPECT_EQ(sheet.pinnedIDs(), std::vector<QString>{"zoo:denver"});
}

TEST_F(LocalMapSheetTest, PickingAPinClosesSelectsAndFlies) {
    int dismissed = 0;
    LocalMapSheet sheet({39.75, -104.95}, environment(), [&] { ++dismissed; });
    sheet.resize(900, 680);
    sheet.show();
    apptest::settle();
    platform::maps::MapView* map = sheet.map();
    // The map turns the park's coordinates into a position in the widget, so the click hits the
    // pin at whatever scale the map opened with. That needs the size to be set first.
    QTest::mouseClick(map, Qt::LeftButton, {}, map->point({40.34, -105.68}).toPoint());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("nps:romo"));
}

TEST_F(LocalMapSheetTest, ScreenReadersHearWhatTheMapIsAroundAndWhatEachPinIs) {
    // The visit is logged before the sheet is built, so the first pins already carry it.
    model->addVisit(place("aq:denver"), std::nullopt, context());
    LocalMapSheet sheet(
        {39.75, -104.95}, environment(), [] {}, nullptr, QStringLiteral("zoo:denver"));
    EXPECT_EQ(sheet.map()->accessibleName(), QStringLiteral("Map around Denver Zoo"));
    // Keyed by id, so the test depends on what is said of each pin and not on the order of the
    // pins.
    std::map<QString, QString> described;
    for (const platform::maps::MapPin& pin : sheet.map()->pins())
        described[pin.id] = pin.description;
    // The description gives in words what a sighted user takes from the pin's glyph and its
    // visited look: the kind of place and whether it was visited.
    EXPECT_EQ(described, (std::map<QString, QString>{{"zoo:denver", "Zoo, not visited"},
                                                     {"aq:denver", "Aquarium, visited"},
                                                     {"nps:romo", "National park, not visited"}}));
}

TEST_F(LocalMapSheetTest, TheMapHasTheKeysAsItsSheetOpens) {
    // In a dialog over a window, as the sheets are shown.
    QWidget window;
    window.resize(1200, 900);
    window.show();
    // The window behind must be active first, so that the later check really sees activation pass
    // on to the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QDialog dialog(&window);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        screens::sheet(AppSheet::localMap({39.75, -104.95}, QStringLiteral("Denver Zoo")), environment(), {}, &dialog));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // As the desktop gives a new window the keys.
    dialog.activateWindow();
    // Exposed means painted, not active. The focus widget is reliable only once the dialog is the
    // active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    platform::maps::MapView* map = dialog.findChild<LocalMapSheet*>()->map();
    // Nothing in the test sets the focus, so the sheet has to hand it to the map by itself. The
    // plus key then zooms in, which shows as a shorter camera distance.
    ASSERT_EQ(QApplication::focusWidget(), map);
    const double before = map->camera().distance;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    EXPECT_LT(map->camera().distance, before);
}

TEST_F(LocalMapSheetTest, PinsCarryTheirPlacesNamesAndNeighboursCanEachBePicked) {
    LocalMapSheet sheet({39.75, -104.95}, environment(), [] {});
    sheet.resize(900, 680);
    sheet.show();
    apptest::settle();
    platform::maps::MapView* map = sheet.map();
    // Zoom out until the zoo and the aquarium, a few kilometres apart, would cover each other.
    for (int step = 0; step < 3; ++step)
        map->zoomOut();
    // Each title is compared with the catalog through the pin's id, so a pin that carries its
    // neighbour's name is caught.
    for (const platform::maps::MapPin& pin : map->pins())
        EXPECT_EQ(pin.title, model->catalog().place(pin.id)->name) << qPrintable(pin.id);
    for (const QString& id : {QStringLiteral("zoo:denver"), QStringLiteral("aq:denver")}) {
        QPointF drawnAt;
        // Placed pins tell where each pin is drawn, which can differ from its true position once
        // neighbours are moved apart. Their index points into pins().
        for (const platform::maps::PlacedPin& placed : map->placedPins()) {
            if (map->pins()[placed.index].id == id)
                drawnAt = placed.at;
        }
        // Picking at the drawn position must give that pin back. Two pins drawn at one spot would
        // both answer with the same id, and one of the two checks would fail.
        EXPECT_EQ(map->pinAt(drawnAt), id);
    }
}

// The shipped catalog, texture, outlines, lakes and gazetteer, as the program shows them.
class ShippedMapTest : public placetest::PlaceScreenTest {
  protected:
    void SetUp() override {
        // The base fixture has to be set up first, since the shipped catalog then takes the place
        // of its small one.
        PlaceScreenTest::SetUp();
        auto catalog = placesdata::loadPlaceCatalog();
        ASSERT_TRUE(catalog);
        useCatalog(catalog.value().places());
    }

    // The local map around `opened`, shown at its smallest size.
    std::unique_ptr<LocalMapSheet> openAround(const sitemere::Place& opened) {
        // The opened place is the centre and its id is passed as well, so it is also the selected
        // pin.
        auto sheet = std::make_unique<LocalMapSheet>(
            sitemere::GeoPoint{opened.latitude, opened.longitude}, environment(), [] {}, nullptr, opened.id);
        // The smallest size leaves the least room for names and pins, which makes it the strictest
        // case for the checks on lettering.
        sheet->resize(LocalMapSheet::minimumSheetSize);
        sheet->show();
        return sheet;
    }

    static bool waitForLayers(platform::maps::MapView* map) {
        // Layers stay null until they have been read in the background. The shipped data is large,
        // so the wait allows two minutes, and it ends as soon as they arrive.
        return QTest::qWaitFor([map] { return map->layers() != nullptr; }, 120000);
    }

    static std::vector<QString> cityNames(const platform::maps::MapView::Lettering& lettering) {
        // Only the names are kept. Where the labels stand plays no part in the checks that use
        // this.
        std::vector<QString> names;
        for (const platform::maps::painting::PlacedLabel& label : lettering.labels)
            names.push_back(label.name);
        return names;
    }
};

bool contains(const std::vector<QString>& names, const QString& name) {
    // The whole name has to match, so a city called "New London" would not pass for "London".
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ShippedMapTest, TheLocalMapNamesItsCityAndMarksAndNamesTheOpenedPlaceDownToTheClosestZoom) {
    const struct {
        const char* place;
        const char* city;
    } cases[] = {{"venue:wrigley-field", "Chicago"}, {"zoo:london-zoo", "London"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.place);
        const sitemere::Place& opened = place(each.place);
        const auto sheet = openAround(opened);
        platform::maps::MapView* map = sheet->map();
        ASSERT_TRUE(waitForLayers(map));
        EXPECT_EQ(map->selectedPin(), opened.id);
        // No end condition here: the loop leaves by the break at the closest zoom and so depends
        // on zoomIn() shortening the distance until then. The counter only labels a failure.
        for (int zoom = 0;; ++zoom) {
            SCOPED_TRACE(zoom);
            const platform::maps::MapView::Lettering lettering = map->lettering();
            EXPECT_TRUE(contains(cityNames(lettering), QString::fromLatin1(each.city)));
            ASSERT_FALSE(lettering.titles.empty());
            // The opened place's title must come first in the list and be complete, without an
            // ellipsis.
            EXPECT_EQ(lettering.titles.front().text, opened.name);
            const std::vector<platform::maps::PlacedPin> placed = map->placedPins();
            ASSERT_FALSE(placed.empty());
            // Pins are painted in list order, so the last one lies on top.
            EXPECT_EQ(map->pins()[placed.back().index].id, opened.id); // drawn over all others
            // The distance is reached by repeated zooming, so a small margin of one part in ten
            // thousand absorbs rounding. An exact comparison might never hold and the loop would
            // not end.
            if (map->camera().distance <= map->minimumDistance() * 1.0001) {
                // At the closest zoom every pin in view is named.
                std::vector<QString> titled;
                for (const platform::maps::painting::PinTitle& title : lettering.titles)
                    titled.push_back(title.text);
                for (const platform::maps::PlacedPin& pin : placed) {
                    // Pins outside the widget are placed too, but they need no title.
                    if (QRectF(map->rect()).contains(pin.at)) {
                        EXPECT_TRUE(contains(titled, map->pins()[pin.index].title))
                            << qPrintable(map->pins()[pin.index].title);
                    }
                }
                break;
            }
            map->zoomIn();
        }
    }
}

TEST_F(ShippedMapTest, ZoomedOutACitysPlacesStayNearTheirOwnPlaces) {
    // A few pin widths: a visited pin's side, three times.
    const double fewPinWidths = 3 * PlacePinStyle{sitemere::Glyph::paw, {}, true}.size();
    for (const char* id : {"venue:wrigley-field", "zoo:london-zoo"}) {
        SCOPED_TRACE(id);
        const sitemere::Place& opened = place(id);
        const auto sheet = openAround(opened);
        platform::maps::MapView* map = sheet->map();
        // Fixed to kilometres, because the labels collected below are compared in that unit and
        // the default may follow the locale.
        map->setScaleUnit(platform::maps::ScaleUnit::kilometres);
        ASSERT_TRUE(waitForLayers(map));
        std::vector<QString> scales;
        // Out with the minus key, as far as the map goes.
        for (double before = 0; map->camera().distance != before;) {
            // Remembers the distance before the key press. Once a press changes nothing, the map
            // is at its farthest and the loop ends. The starting 0 is no real distance, so the
            // first pass always runs.
            before = map->camera().distance;
            const QString scale =
                platform::maps::painting::scaleBar(map->projection().metresPerPixel(), 120, map->scaleUnit()).label;
            scales.push_back(scale);
            SCOPED_TRACE(qPrintable(scale));
            for (const platform::maps::PlacedPin& drawn : map->placedPins()) {
                QPointF truePlace;
                // A cluster is measured against all of its members and a lone pin against itself.
                const std::vector<size_t> pins = drawn.isCluster() ? drawn.members : std::vector<size_t>{drawn.index};
                for (const size_t pin : pins)
                    truePlace += map->point(map->pins()[pin].coordinate);
                // The sum becomes the mean position. Two members at x = 100 and x = 140 are
                // expected near 120.
                truePlace /= double(pins.size());
                EXPECT_LE(QLineF(drawn.at, truePlace).length(), fewPinWidths) << qPrintable(map->placedTitle(drawn));
            }
            QTest::keyClick(map, Qt::Key_Minus);
        }
        // Makes sure the loop really passed these scales and did not stop early. The number is
        // written by the locale, so 2000 gets its own group separator as on the scale bar.
        for (const double km : {500.0, 2000.0})
            EXPECT_TRUE(contains(scales, QLocale().toString(km, 'g', 6) + QStringLiteral(" km"))) << km;
    }
}

// How far a box lies from a point; none inside it.
double distance(const QRectF& box, const QPointF& point) {
    // At most one of the two differences is positive, and between the edges both are negative, so
    // 0 wins. A box from 10 to 20 gives 6 for a point at 26, and sides of 3 and 4 give a distance
    // of 5.
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

TEST_F(ShippedMapTest, EachPinsNameStandsNearerItsOwnPinThanAnyOther) {
    for (const char* id : {"venue:wrigley-field", "zoo:london-zoo"}) {
        SCOPED_TRACE(id);
        const sitemere::Place& opened = place(id);
        const auto sheet = openAround(opened);
        platform::maps::MapView* map = sheet->map();
        ASSERT_TRUE(waitForLayers(map));
        // Starts one step farther out than the map opens, where pins crowd more, and then looks at
        // four zooms on the way in.
        map->zoomOut();
        for (int zoom = 0; zoom < 4; ++zoom, map->zoomIn()) {
            SCOPED_TRACE(zoom);
            const std::vector<platform::maps::PlacedPin>& placed = map->placedPins();
            for (const platform::maps::painting::PinTitle& title : map->lettering().titles) {
                // A title may be cut short with an ellipsis. Without its last character it is
                // still the beginning of the full name, and a title that was not cut passes in the
                // same way. Clusters are left out, since a title belongs to a single pin.
                const auto own = std::find_if(placed.begin(), placed.end(), [&](const auto& pin) {
                    return !pin.isCluster() && map->pins()[pin.index].title.startsWith(title.text.chopped(1));
                });
                ASSERT_NE(own, placed.end()) << qPrintable(title.text);
                for (const platform::maps::PlacedPin& other : placed) {
                    // Compared by address, because two pins may share a name or a position and
                    // still be different entries of the same list.
                    if (&other != &*own) {
                        // A tie is accepted. The distance is measured from the nearest edge of the
                        // title's box and not from its middle, so a long name is not punished for
                        // its length.
                        EXPECT_GE(distance(title.box, other.at), distance(title.box, own->at))
                            << qPrintable(title.text) << " beside " << qPrintable(map->placedTitle(other));
                    }
                }
            }
        }
    }
}

TEST_F(ShippedMapTest, ThePlacesMiniMapNamesItsOwnCity) {
    const struct {
        const char* place;
        const char* city;
    } cases[] = {{"aq:shedd", "Chicago"},      {"zoo:london-zoo", "London"},       {"zoo:san-diego-zoo", "San Diego"},
                 {"aq:new-england", "Boston"}, {"aq:georgia-aquarium", "Atlanta"}, {"aq:monterey-bay", "Monterey"},
                 {"park:banff", "Banff"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.place);
        PlaceDetailView detail(place(each.place), environment());
        // The mini map gets its size from this panel, and with it the room that decides which
        // cities are lettered.
        detail.resize(420, 900);
        detail.show();
        ASSERT_TRUE(waitForLayers(detail.map()));
        EXPECT_TRUE(contains(cityNames(detail.map()->lettering()), QString::fromLatin1(each.city)));
    }
}

TEST_F(ShippedMapTest, LakeMichiganIsWaterWithAShoreInBothMaps) {
    const sitemere::Place& shedd = place("aq:shedd");
    PlaceDetailView detail(shedd, environment());
    detail.resize(420, 900);
    detail.show();
    ASSERT_TRUE(waitForLayers(detail.map()));
    const auto sheet = openAround(shedd);
    ASSERT_TRUE(waitForLayers(sheet->map()));
    // The same picture and colour checks run on both maps, so water drawn right in one of them
    // cannot hide a fault in the other.
    for (platform::maps::MapView* map : {detail.map(), sheet->map()}) {
        SCOPED_TRACE(map == detail.map() ? "mini map" : "local map");
        // As large as the map, so that a position from map->point() is also the pixel's position
        // in the image.
        QImage image(map->size(), QImage::Format_RGB32);
        map->render(&image);
        // Out in the lake, north-east of the city and clear of its pins.
        const QPoint lake = map->point({42.45, -87.5}).toPoint();
        // If the point were outside, pixelColor would return an invalid colour and the comparison
        // would tell nothing about the water.
        ASSERT_TRUE(image.rect().contains(lake));
        // An exact match: open water has to be the plain water colour, with no shading or outline
        // over it.
        EXPECT_EQ(image.pixelColor(lake).rgb(), platform::maps::painting::waterColor().rgb());
        // Between the city and the lake a shore is drawn: some point of the
        // row has the shore's light blue, which neither land nor lake has.
        const int from = int(map->point({42.45, -88.1}).x()), to = lake.x();
        bool shore = false;
        for (int x = from; x <= to && !shore; ++x) {
            const QColor seen = image.pixelColor(x, lake.y());
            // Bright blue alone could also be a pale grey or white, so blue must exceed red by
            // more than 40. One such pixel is enough, since the line may be very thin.
            shore = seen.blue() > 170 && seen.blue() > seen.red() + 40;
        }
        EXPECT_TRUE(shore);
    }
}

} // namespace

TEST_F(LocalMapSheetTest, AMapOpenedBeforeTheReadAheadStartsNoReadingAndTakesWhatItReads) {
    MapSources& sources = MapSources::shared();
    // The sources are shared by the whole process. Holding them before the sheet is built means
    // that the sheet cannot set off the reading.
    sources.holdReadingUntilWarmUp();
    // Layers once read stay read, so after an earlier test there is no unread state left to check.
    if (sources.layers().isFinished())
        GTEST_SKIP() << "an earlier test in this run already read the map's pictures";
    LocalMapSheet sheet({39.75, -104.95}, environment(), [] {});
    sheet.resize(900, 680);
    sheet.show();
    apptest::settle();
    // Showing the sheet and settling its events is the moment at which a map would ask for its
    // pictures. The future must not have started, and the map does without layers for now.
    EXPECT_FALSE(sources.layers().isStarted());
    EXPECT_EQ(sheet.map()->layers(), nullptr);

    // What the read-ahead reads, the map shows.
    const auto read = std::make_shared<const platform::maps::MapLayers>(
        QImage(), std::vector<platform::maps::MapOutline>{}, std::vector<platform::maps::MapPlaceLabel>{});
    // Put in place before the warm-up, so that the warm-up hands out this object. Empty layers are
    // enough, because nothing about their content is checked.
    sources.setLayersForTesting(read);
    sources.warmUp();
    // Compares pointers and not contents: the open map must hold the very object that was
    // supplied, and must take it without being opened again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.map()->layers() == read; }));
}
