// The map widget through its events: pins, clicks, drags, zoom, the compass
// and what it paints, across the antimeridian too.
#include "platform/maps/MapView.h"
#include "platform/access/Announcement.h"
#include "platform/maps/MapControlButton.h"

#include <QAccessible>

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>

using namespace platform::maps;

namespace {

// A world whose western half is red and eastern half blue, so a picture of
// it tells which side of the antimeridian is where.
std::shared_ptr<const MapLayers> halvesWorld() {
    // One texel per degree, with column x standing for longitude x - 180: columns 0 to 179 are the
    // western half and 180 to 359 the eastern.
    QImage texture(360, 180, QImage::Format_RGB32);
    texture.fill(Qt::red);
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 180; x < texture.width(); ++x)
            texture.setPixelColor(x, y, Qt::blue);
    }
    return std::make_shared<const MapLayers>(texture, std::vector<MapOutline>{}, std::vector<MapPlaceLabel>{});
}

// Gives each test a fresh interactive view of 900 by 680 with its middle at (450, 340). At 345 km
// over 680 points, one point is about 507 m, so a degree of latitude is some 219 points. The view
// is not shown; tests that need a window, its focus or a tooltip call show() themselves.
struct MapViewTest : testing::Test {
    MapView view{MapView::Mode::interactive};

    MapViewTest() {
        view.resize(900, 680);
        view.setCamera({{40.0, -3.5}, 345'000, 0, 0});
    }

    // Draws the widget without a window. QWidget::render includes child widgets by default, so the
    // control buttons are in the picture as well.
    QImage picture() {
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        return image;
    }
};

TEST_F(MapViewTest, ClickOnAPinSelectsIt) {
    view.setPins({{"a", {40.0, -3.5}}, {"b", {40.5, -3.0}}});
    QSignalSpy selected(&view, &MapView::pinSelected);
    QSignalSpy clicked(&view, &MapView::mapClicked);
    // Five points off the pin's middle each way, so that the hit area is tested and not just its
    // centre. Pin "a" is more than 100 points away and cannot be the one hit.
    const QPoint at = view.point({40.5, -3.0}).toPoint() + QPoint(5, -5);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), "b");
    EXPECT_EQ(view.selectedPin(), "b");
    // A click is reported by one signal or the other: picking a pin must not also count as a click
    // on the map.
    EXPECT_EQ(clicked.size(), 0);
}

TEST_F(MapViewTest, ClickOnNoPinGivesTheCoordinate) {
    view.setPins({{"a", {40.0, -3.5}}});
    QSignalSpy selected(&view, &MapView::pinSelected);
    QSignalSpy clicked(&view, &MapView::mapClicked);
    // Left of and below the middle, hence south and west of the camera's centre, which the last
    // two checks confirm without relying on the view's own conversion.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 600));
    EXPECT_EQ(selected.size(), 0);
    ASSERT_EQ(clicked.size(), 1);
    const auto coordinate = clicked.at(0).at(0).value<Coordinate>();
    const Coordinate expected = view.coordinate(QPointF(100, 600));
    EXPECT_NEAR(coordinate.latitude, expected.latitude, 1e-9);
    EXPECT_NEAR(coordinate.longitude, expected.longitude, 1e-9);
    EXPECT_LT(coordinate.latitude, 40.0);
    EXPECT_LT(coordinate.longitude, -3.5);
}

TEST_F(MapViewTest, PinsOnOneSpotAreSpreadSoEachCanBePickedAndTheSelectedOneIsOnTop) {
    // A point is about 507 m here, so the 0.0001° between "near" and the first two, some 11 m, is
    // far below one point: all three fall on the same spot.
    view.setPins({{"under", {40.0, -3.5}}, {"over", {40.0, -3.5}}, {"near", {40.0001, -3.5}}, {"far", {41.0, -2.0}}});
    const QPointF spot = view.point({40.0, -3.5});
    std::map<QString, QPointF> drawnAt;
    // The placed pins come in drawing order, which differs from the order they were set in, so
    // each is traced back to its id through its index.
    for (const PlacedPin& placed : view.placedPins())
        drawnAt[view.pins()[placed.index].id] = placed.at;
    ASSERT_EQ(drawnAt.size(), 4u);
    // The far pin stays where it is; the three that would cover one another
    // stand apart around their spot, each picked by a click on it.
    EXPECT_EQ(drawnAt["far"], view.point({41.0, -2.0}));
    for (const char* id : {"under", "over", "near"}) {
        EXPECT_LT(QLineF(drawnAt[id], spot).length(), 40) << id;
        EXPECT_EQ(view.pinAt(drawnAt[id]), id);
        for (const char* other : {"under", "over", "near"}) {
            if (QLatin1String(id) != QLatin1String(other)) {
                EXPECT_GT(QLineF(drawnAt[id], drawnAt[other]).length(), 14) << id << " and " << other;
            }
        }
    }
    // Selecting a pin draws it last, without moving any pin.
    view.setSelectedPin("under");
    const std::vector<PlacedPin> placed = view.placedPins();
    EXPECT_EQ(view.pins()[placed.back().index].id, "under");
    EXPECT_EQ(placed.back().at, drawnAt["under"]);
    // Fourteen points to the side may also lie within a neighbour's reach; the selected pin, being
    // on top, has to win there.
    EXPECT_EQ(view.pinAt(drawnAt["under"] + QPointF(14, 0)), "under");
}

TEST_F(MapViewTest, TitlesAreWrittenUnderPinsWhereTheyDoNotCoverAnother) {
    // Empty layers count as loaded, so the view stops showing its loading word and the pictures
    // differ by the pin and its title alone.
    view.setLayers(
        std::make_shared<const MapLayers>(QImage(), std::vector<MapOutline>{}, std::vector<MapPlaceLabel>{}));
    const QImage bare = picture();
    view.setPins({{"zoo", {40.0, -3.5}, 14, "Zoo"}});
    const QImage pinOnly = [&] {
        view.setPins({{"zoo", {40.0, -3.5}, 14}});
        return picture();
    }();
    view.setPins({{"zoo", {40.0, -3.5}, 14, "Zoo"}});
    const QImage titled = picture();
    const QPointF at = view.point({40.0, -3.5});
    // Under the pin, the title's letters change the picture; beside it nothing does.
    const QRect under(int(at.x()) - 15, int(at.y()) + 16, 30, 14);
    EXPECT_NE(titled.copy(under), pinOnly.copy(under));
    // Without a title the strip looks as it does with no pin at all, so the difference found above
    // comes from the letters and not from the pin's edge.
    EXPECT_EQ(pinOnly.copy(under), bare.copy(under));
}

TEST_F(MapViewTest, AMapWithoutItsPicturesSaysItIsLoadingClearOfThePinsAboutItsMiddle) {
    // Until its layers arrive a map is sea with a word across its foot, away
    // from its place's pin and its neighbours, which stand about the middle
    // where the map opens; then plain sea. Wide and small alike.
    for (const QSize size : {QSize(900, 680), QSize(320, 180)}) {
        SCOPED_TRACE(size.width());
        // A still view has no control buttons, so the foot of the picture can be compared with
        // plain sea.
        MapView map(MapView::Mode::still);
        map.resize(size);
        map.setCamera({{40.0, -3.5}, 345'000, 0, 0});
        map.setPins({{"here", {40.0, -3.5}}});
        // Draws a fixed disc in place of the view's own pin, so that both pictures hold the same
        // known shape, 24 points across and well within the middle rectangle.
        map.setPinPainter([](QPainter& painter, const MapPin&, const QPointF& at, bool) {
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, 12, 12);
        });
        const auto shot = [&map] {
            QImage image(map.size(), QImage::Format_RGB32);
            map.render(&image);
            return image;
        };
        // The rectangle reaches 70 points to either side of the middle and 30 above and below.
        // Equal pictures there, before and after loading, mean that the loading word stays out of
        // it.
        const QRect middle(size.width() / 2 - 70, size.height() / 2 - 30, 140, 60);
        const QRect foot(0, size.height() - 40, size.width(), 40);
        const QImage loading = shot();
        map.setLayers(
            std::make_shared<const MapLayers>(QImage(), std::vector<MapOutline>{}, std::vector<MapPlaceLabel>{}));
        const QImage loaded = shot();
        EXPECT_EQ(loading.copy(middle), loaded.copy(middle));
        EXPECT_NE(loading.copy(foot), loaded.copy(foot));
        // The whole foot must equal one flat colour, so a trace of the word left behind after
        // loading would fail the check.
        QImage sea(foot.size(), QImage::Format_RGB32);
        sea.fill(painting::seaColor());
        EXPECT_EQ(loaded.copy(foot), sea);
    }
}

TEST_F(MapViewTest, APinAcrossTheAntimeridianIsFoundBesideTheCentre) {
    view.setCamera({{-17.0, -179.9}, 345'000, 0, 0});
    view.setPins({{"east", {-17.0, 179.9}}});
    // 179.9° is 0.2° west of the centre, about 40 points. Without the wrap it would lie almost a
    // full turn to the east, far outside the view.
    const QPointF at = view.point({-17.0, 179.9});
    EXPECT_GT(at.x(), 400);
    EXPECT_LT(at.x(), 450);
    EXPECT_EQ(view.pinAt(at), "east");
}

TEST_F(MapViewTest, DraggingPansWithoutClicking) {
    QSignalSpy clicked(&view, &MapView::mapClicked);
    // Taken before the press, since the drag changes what this point of the view stands for.
    const Coordinate grabbed = view.coordinate(QPointF(300, 300));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 300));
    // The drag comes in two steps, as real pointer moves do. The map must follow the sum of them,
    // 100 points right and 50 down, without losing or doubling a step.
    QTest::mouseMove(&view, QPoint(340, 320));
    QTest::mouseMove(&view, QPoint(400, 350));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(400, 350));
    EXPECT_EQ(clicked.size(), 0);
    // What was under the pointer moved with it.
    const Coordinate now = view.coordinate(QPointF(400, 350));
    EXPECT_NEAR(now.latitude, grabbed.latitude, 1e-6);
    EXPECT_NEAR(now.longitude, grabbed.longitude, 1e-6);
}

TEST_F(MapViewTest, ZoomButtonsHalveAndDoubleWithinTheTextureLimit) {
    view.zoomOutButton()->click();
    EXPECT_DOUBLE_EQ(view.camera().distance, 690'000);
    view.zoomInButton()->click();
    EXPECT_DOUBLE_EQ(view.camera().distance, 345'000);
    // The limit is near 208 km, so the first halving, to 172.5 km, is already cut short there and
    // the further clicks must leave the distance alone.
    for (int i = 0; i < 6; ++i)
        view.zoomInButton()->click();
    EXPECT_DOUBLE_EQ(view.camera().distance, view.minimumDistance());
    // 680 points at 32 points per texel of a 4096-texel world.
    EXPECT_NEAR(view.minimumDistance(), 680 * (360 * MapProjection::metresPerDegree / 4096) / 32, 1e-6);
}

TEST_F(MapViewTest, TheWheelZoomsAroundThePointer) {
    // Well away from the middle, about 0.87° of latitude above it. A zoom about the centre would
    // shrink that offset by the zoom's factor, and the coordinate under the pointer would change.
    const QPointF anchor(200, 150);
    const Coordinate before = view.coordinate(anchor);
    // An angle of 120 is one notch of an ordinary wheel, and positive means turned away from the
    // user, which zooms in.
    QWheelEvent wheel(anchor, view.mapToGlobal(anchor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_LT(view.camera().distance, 345'000);
    const Coordinate after = view.coordinate(anchor);
    // 0.02° of latitude is a little over four points at the starting scale.
    EXPECT_NEAR(after.latitude, before.latitude, 0.02);
    EXPECT_NEAR(after.longitude, before.longitude, 0.02);
}

TEST_F(MapViewTest, TheCompassTurnsTheMapBackToNorth) {
    // The right button turns the map where the left one pans it. The pointer goes from the right
    // of the middle to above it, a quarter of the way round.
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(800, 340));
    QTest::mouseMove(&view, QPoint(450, 100));
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(450, 100));
    EXPECT_NE(view.camera().heading, 0);
    // The compass button keeps a heading of its own to draw, which has to follow the camera's at
    // each turn.
    EXPECT_EQ(view.compassButton()->heading(), view.camera().heading);
    view.compassButton()->click();
    // Checked straight after the click and for exactly 0, so the turn back must be done at once
    // and not over later events.
    EXPECT_EQ(view.camera().heading, 0);
}

TEST_F(MapViewTest, KeysPanAndZoom) {
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_GT(view.camera().center.longitude, -3.5);
    // Minus doubles the distance just as the zoom-out button does.
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view.camera().distance, 690'000);
}

TEST_F(MapViewTest, PaintsTheTextureAcrossTheAntimeridian) {
    view.setLayers(halvesWorld());
    // At 2,000 km over 680 points a degree is about 38 points, so the view reaches some 12° to
    // either side of the antimeridian, and both halves of the texture have to be drawn, the
    // eastern one on the left.
    view.setCamera({{0, 180}, 2'000'000, 0, 0});
    const QImage image = picture();
    // West of the antimeridian is the eastern hemisphere (blue), east of it
    // the western one (red), with the sea colour nowhere in between.
    EXPECT_EQ(image.pixelColor(200, 340).blue(), 255);
    EXPECT_EQ(image.pixelColor(700, 340).red(), 255);
}

TEST_F(MapViewTest, PaintsEveryVisiblePinAndTheSelectedOneLast) {
    std::vector<QString> painted;
    // The star records the flag handed to the painter, so one list checks the order, the pins left
    // out and which of them is drawn as selected.
    view.setPinPainter([&](QPainter&, const MapPin& pin, const QPointF&, bool selected) {
        painted.push_back(pin.id + (selected ? "*" : ""));
    });
    view.setPins({{"a", {40.0, -3.5}}, {"b", {40.2, -3.4}}, {"offscreen", {10.0, 50.0}}, {"c", {39.9, -3.6}}});
    view.setSelectedPin("a");
    // Only the painting is wanted here: rendering is what calls the painter.
    picture();
    // Pins keep the order they were set in, except that the selected one, first in the list, moves
    // to the end. The one out of view is not painted.
    EXPECT_EQ(painted, (std::vector<QString>{"b", "c", "a*"}));
}

TEST(StillMapView, TakesNoInput) {
    MapView view(MapView::Mode::still);
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
    // A still map makes no buttons at all, so code that handles both modes has to check these
    // pointers for null.
    EXPECT_EQ(view.zoomInButton(), nullptr);
    EXPECT_EQ(view.compassButton(), nullptr);
}

} // namespace

// What the map says to screen readers, heard in place of the alerts.
struct HeardAnnouncements {
    // Declared before the announcer below, whose callback writes to it through this object. The
    // object must therefore stay where it is for as long as it listens.
    std::vector<QString> heard;
    // Setting an announcer hands back the one it replaces, which is kept for the destructor.
    platform::access::Announcer before =
        platform::access::setAnnouncer([this](QWidget*, const QString& text) { heard.push_back(text); });
    // Puts the earlier announcer back even when a failed assertion leaves the test early;
    // otherwise later tests would call into a destroyed object.
    ~HeardAnnouncements() { platform::access::setAnnouncer(before); }
};

// The pins are set out of order, so stepping has to sort them by longitude. At 40° north a degree
// of longitude is about 85 km, which puts "west" and "east" some 420 points from the middle, just
// within the 450 on each side. "Away" is out of view and neither visited nor counted, hence "of
// 3".
TEST_F(MapViewTest, PageDownAndPageUpMoveACurrentPinWestToEastThatIsAnnouncedAndReturnPicksIt) {
    view.setPins({{"east", {40.0, -1.0}, 14, "East Zoo", "Zoo, visited"},
                  {"west", {40.0, -6.0}, 14, "West Park"},
                  {"middle", {41.0, -3.5}, 14, "Middle Arena"},
                  {"away", {10.0, 100.0}, 14, "Away"}});
    QSignalSpy picked(&view, &MapView::pinSelected);
    HeardAnnouncements announcements;
    // After the last pin Page Down starts again in the west, and Page Up from the first goes to
    // the last. The spoken text is the title, then the pin's details where it has any, then its
    // place in the row.
    const struct {
        Qt::Key key;
        const char* current;
        const char* heard;
    } presses[] = {{Qt::Key_PageDown, "west", "West Park. 1 of 3."},
                   {Qt::Key_PageDown, "middle", "Middle Arena. 2 of 3."},
                   {Qt::Key_PageDown, "east", "East Zoo, Zoo, visited. 3 of 3."},
                   {Qt::Key_PageDown, "west", "West Park. 1 of 3."},
                   {Qt::Key_PageUp, "east", "East Zoo, Zoo, visited. 3 of 3."}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.current);
        QTest::keyClick(&view, press.key);
        EXPECT_EQ(view.currentKey(), QString::fromLatin1(press.current));
        // An assertion, because back() on an empty list is undefined.
        ASSERT_FALSE(announcements.heard.empty());
        EXPECT_EQ(announcements.heard.back(), QString::fromLatin1(press.heard));
    }
    // Stepping picks nothing; Return picks the current pin, as a click would.
    EXPECT_TRUE(picked.isEmpty());
    // The current pin and the selected one are separate states: stepping changes the first and
    // leaves the second empty until Return.
    EXPECT_TRUE(view.selectedPin().isEmpty());
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), "east");
    EXPECT_EQ(view.selectedPin(), "east");
}

TEST_F(MapViewTest, AZoomFromTheKeysOrButtonsSaysTheNewScale) {
    view.show();
    HeardAnnouncements announcements;
    QTest::keyClick(&view, Qt::Key_Plus);
    ASSERT_EQ(announcements.heard.size(), 1u);
    // Worked out from the projection after the zoom, with the 120-point limit the scale bar tests
    // use, so the words name the new scale and not the one before.
    const QString scale = painting::scaleBar(view.projection().metresPerPixel(), 120, view.scaleUnit()).label;
    EXPECT_TRUE(announcements.heard.back().startsWith("Scale " + scale)) << qPrintable(announcements.heard.back());
    view.zoomOutButton()->click();
    // One announcement for each zoom: a second one for the same step would be read out twice.
    ASSERT_EQ(announcements.heard.size(), 2u);
    EXPECT_NE(announcements.heard.back(), announcements.heard.front());
    // More steps than are needed to reach the limit from 345 km. The last thing heard must still
    // tell that it was reached.
    for (int step = 0; step < 12; ++step)
        view.zoomInButton()->click();
    EXPECT_TRUE(announcements.heard.back().contains("the closest zoom")) << qPrintable(announcements.heard.back());
    // A reader that asks for the map's value later gets the same words first, with room for more
    // after them.
    EXPECT_TRUE(view.accessibilityValue().startsWith(announcements.heard.back()));
}

// The children are the three controls in tab order, then the pins in view from west to east,
// whatever order they were set in: 3 + 2 = 5, as "away" lies outside the view.
TEST_F(MapViewTest, ScreenReadersFindThePinsInViewAsPressableChildrenAfterTheControls) {
    view.setPins({{"east", {40.0, -1.0}, 14, "East Zoo", "Zoo, visited"},
                  {"west", {40.0, -6.0}, 14, "West Park", "National park, not visited"},
                  {"away", {10.0, 100.0}, 14, "Away"}});
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->childCount(), 5);
    std::vector<QString> names;
    for (int i = 0; i < map->childCount(); ++i)
        names.push_back(map->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, (std::vector<QString>{"Compass", "Zoom in", "Zoom out", "West Park", "East Zoo"}));
    QAccessibleInterface* west = map->child(3);
    EXPECT_EQ(west->role(), QAccessible::Button);
    EXPECT_EQ(west->text(QAccessible::Description), "National park, not visited");
    EXPECT_EQ(west->parent(), map);
    // The index and the child have to agree in both directions, since readers move between
    // siblings by index.
    EXPECT_EQ(map->indexOfChild(west), 3);
    EXPECT_EQ(map->child(3), west); // the same element each time it is asked for
    // Pressed, it is picked as a click picks it.
    QSignalSpy picked(&view, &MapView::pinSelected);
    // Pressing goes through the accessible action, with no pointer position involved, and must end
    // in the same signal and selection as a click.
    west->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), "west");
    EXPECT_TRUE(west->state().selected);
    // Out of view, it is gone from the children.
    view.setCamera({{40.0, -1.0}, 345'000, 0, 0});
    // With the centre at -1.0°, "west" is 5° or about 840 points to the left, beyond the 450 in
    // view. That leaves the three controls and "east".
    EXPECT_EQ(map->childCount(), 4);
    // A reader may still hold the element of a pin that has left the view. It can be asked, and
    // answers that it is no longer valid.
    EXPECT_FALSE(west->isValid());
}

TEST_F(MapViewTest, KeyboardFocusIsShownAsARingRoundTheMap) {
    view.setLayers(halvesWorld());
    view.show();
    view.activateWindow();
    // A widget gets keyboard focus only in an active window, so without this wait the ring might
    // not be drawn yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Showing the window may already have given the map the focus, which would put the ring in the
    // first picture too.
    view.clearFocus();
    const QImage before = picture();
    // Brought there by a key, not the mouse.
    view.setFocus(Qt::ShortcutFocusReason);
    const QImage focused = picture();
    // The whole view lies in the western, red half, so the point beside the left edge changes only
    // through the ring. The middle must stay as it was.
    EXPECT_NE(focused.pixelColor(1, view.height() / 2), before.pixelColor(1, view.height() / 2));
    EXPECT_EQ(focused.pixelColor(view.width() / 2, view.height() / 2),
              before.pixelColor(view.width() / 2, view.height() / 2));
}

namespace {

// Layers of a plain world with a square lake around (40, -3.5) half a degree
// wide, a state line running north to south through it, and a city.
std::shared_ptr<const MapLayers> lakeWorld(std::vector<MapPlaceLabel> labels = {}) {
    // Polygon points are longitude first, then latitude, the reverse of a Coordinate. The state
    // ring is a sliver 0.01° wide, so that both its long sides look like one line along -3.5°.
    MapLayers::Builder builder;
    builder.addOutline(MapOutline::Kind::state, QPolygonF({{-3.5, 38.0}, {-3.5, 42.0}, {-3.49, 42.0}}));
    builder.addWater(QPolygonF({{-3.75, 39.75}, {-3.25, 39.75}, {-3.25, 40.25}, {-3.75, 40.25}}));
    // Labels are added in order of importance, the first outranking those after it.
    for (const MapPlaceLabel& label : labels)
        builder.addLabel(label.name, label.latitude, label.longitude);
    // Finishing uses up the builder, hence the move; no calls on it may follow.
    return std::make_shared<const MapLayers>(std::move(builder).finish(QImage()));
}

// Compares channel by channel with a little slack, for colours shifted slightly by blending or
// rounding.
bool sameColour(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST_F(MapViewTest, LakesAreWaterWithAShoreAndHideTheStateLinesAcrossThem) {
    view.setLayers(lakeWorld());
    const QImage image = picture();
    const QPointF middle = view.point({40.0, -3.5});
    const QPointF west = view.point({40.0, -3.75});
    // The state line crosses the lake unseen, but shows on land north of it.
    EXPECT_TRUE(sameColour(image.pixelColor(middle.toPoint()), painting::waterColor()));
    // The lake reaches 0.25° or about 55 points south of the middle, so 20 points down is still
    // water, and still on the state line's path.
    EXPECT_TRUE(sameColour(image.pixelColor(middle.toPoint() + QPoint(0, 20)), painting::waterColor()));
    // The lake ends at 40.25°, so this point on the state line is clear of it. Without a texture
    // the ground is sea colour, and anything else there is the line.
    const QPoint north = view.point({40.6, -3.5}).toPoint();
    EXPECT_FALSE(sameColour(image.pixelColor(north), painting::seaColor()));
    // Along a row across the western shore, the shore's light blue stands
    // out from both the lake and the land.
    bool shore = false;
    // The shore is a thin line whose exact column depends on rounding, so five columns are
    // searched and one match is enough.
    for (int x = int(west.x()) - 2; x <= int(west.x()) + 2; ++x) {
        const QColor seen = image.pixelColor(x, int(middle.y()));
        shore = shore || (seen.blue() > 150 && seen.blue() > seen.red() + 40);
    }
    EXPECT_TRUE(shore);
}

TEST_F(MapViewTest, SpreadPinsNeitherCoverOneAnotherNorCrossTheirLines) {
    // A downtown of ten pins, some on one spot, and a neighbour just off
    // the circle they are spread on.
    std::vector<MapPin> pins;
    // Pins 0, 1 and 9 share one spot. 0.01° of latitude is little more than two points here, so
    // the first ten crowd within a few points of each other although each is 32 across; the last
    // stands about 22 points north.
    const double spots[][2] = {{40.00, -3.50}, {40.00, -3.50}, {40.01, -3.51}, {39.99, -3.49},
                               {40.02, -3.48}, {39.98, -3.52}, {40.00, -3.47}, {40.01, -3.53},
                               {39.99, -3.50}, {40.00, -3.50}, {40.10, -3.50}};
    for (const auto& spot : spots)
        pins.push_back({QString::number(pins.size()), {spot[0], spot[1]}, 16});
    view.setPins(pins);
    const std::vector<PlacedPin> placed = view.placedPins();
    // Each pin has a place of its own: none is dropped or gathered into a cluster.
    ASSERT_EQ(placed.size(), pins.size());
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
            // Two pins of size 16 are 32 across; 0.8 of that lets them overlap by a fifth at the
            // most.
            EXPECT_GE(QLineF(placed[a].at, placed[b].at).length(), 0.8 * 32);
            QPointF crossing;
            const QLineF first(placed[a].anchor, placed[a].at), second(placed[b].anchor, placed[b].at);
            // Pins that share a spot have lines starting from the same anchor. Meeting there is no
            // crossing, so a meeting point at either line's start is left out.
            const bool crosses = first.intersects(second, &crossing) == QLineF::BoundedIntersection &&
                                 crossing != first.p1() && crossing != second.p1();
            EXPECT_FALSE(crosses);
        }
    }
}

TEST_F(MapViewTest, TheBigCityAndTheSelectedPinAreNamedWhereverThePinsStand) {
    // Pins stand on the city's dot and all around it, as downtown does.
    view.setLayers(lakeWorld({{"Capital", 40.3, -3.0}, {"Suburb", 40.45, -2.8}}));
    std::vector<MapPin> pins;
    // Twelve pins in a grid of three by four, 0.004° or less than a point apart, all about the
    // city's dot. They have to be spread, and take up the room where the names would go.
    for (int i = 0; i < 12; ++i)
        pins.push_back({QStringLiteral("pin%1").arg(i),
                        {40.3 + 0.004 * (i % 3), -3.0 + 0.004 * (i / 3)},
                        16,
                        QStringLiteral("Stadium number %1").arg(i)});
    view.setPins(pins);
    view.setSelectedPin("pin7");
    const MapView::Lettering lettering = view.lettering();
    ASSERT_FALSE(lettering.titles.empty());
    // The selected pin's title is placed first, while there is still room, so it comes first in
    // the list although pin 7 is in the middle of the set.
    EXPECT_EQ(lettering.titles.front().text, "Stadium number 7");
    ASSERT_FALSE(lettering.labels.empty());
    // Of the two towns, the one added first is the more important and gets its place first.
    EXPECT_EQ(lettering.labels.front().name, "Capital");
    // Nothing written covers a pin or another name.
    std::vector<QRectF> boxes;
    for (const painting::PinTitle& title : lettering.titles)
        boxes.push_back(title.box);
    for (const painting::PlacedLabel& label : lettering.labels)
        boxes.push_back(label.box);
    for (size_t a = 0; a < boxes.size(); ++a) {
        // Titles and city names are put in one list, so a title over a city name is caught as well
        // as two of a kind.
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " and " << b;
        for (const PlacedPin& pin : view.placedPins())
            EXPECT_FALSE(boxes[a].contains(pin.at)) << a;
    }
}

TEST_F(MapViewTest, HoveringAPinShowsItsNameAsATooltip) {
    view.setPins({{"zoo", {40.0, -3.5}, 14, "City Zoo"}});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint at = view.point({40.0, -3.5}).toPoint();
    // Sent by hand, which spares the wait for the pointer to rest over the pin.
    QHelpEvent onPin(QEvent::ToolTip, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &onPin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "City Zoo");
    QHelpEvent offPin(QEvent::ToolTip, QPoint(50, 50), view.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&view, &offPin);
    // QToolTip closes after a short delay, so this waits for it instead of looking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QToolTip::isVisible(); }));
}

TEST_F(MapViewTest, ACrowdTooLargeToFanIsOneCountedClusterAtItsPlaceThatAClickOpens) {
    // Thirty pins about one spot and one beside them, seen from far out.
    std::vector<MapPin> pins;
    // Six steps of latitude by five of longitude, centred on 40.025, -3.48, where the cluster is
    // expected. The later view has almost 6 km to a point, so the whole grid covers about one
    // point.
    for (int i = 0; i < 30; ++i)
        pins.push_back({QString::number(i), {40.0 + 0.01 * (i % 6), -3.5 + 0.01 * (i / 6)}, 16});
    pins.push_back({"apart", {44.0, 2.0}, 16});
    view.setPins(pins);
    view.setCamera({{41.0, -1.0}, 4'000'000, 0, 0});
    std::vector<PlacedPin> placed = view.placedPins();
    ASSERT_EQ(placed.size(), 2u);
    // The order of the two is not promised, so the cluster is looked for. The reference points
    // into the local list, which stays unchanged while the click below zooms the view.
    const PlacedPin& crowd = placed.front().isCluster() ? placed.front() : placed.back();
    ASSERT_TRUE(crowd.isCluster());
    EXPECT_EQ(crowd.members.size(), 30u);
    EXPECT_LT(QLineF(crowd.at, view.point({40.025, -3.48})).length(), 2);
    // A cluster stands for many pins, so there is no single id to give, and a click on it selects
    // nothing.
    EXPECT_EQ(view.pinAt(crowd.at), std::nullopt);
    EXPECT_TRUE(view.placedTitle(crowd).startsWith("30 places"));

    // A click zooms in on it until it opens.
    QTest::mouseClick(&view, Qt::LeftButton, {}, crowd.at.toPoint());
    EXPECT_LT(view.camera().distance, 4'000'000);
    // The click centres the view on the cluster as well as zooming, so its pins are in the middle
    // when they come apart.
    EXPECT_NEAR(view.camera().center.latitude, 40.025, 0.01);
    for (const PlacedPin& each : view.placedPins())
        EXPECT_LT(each.members.size(), 30u);
    // At the closest zoom nothing is gathered.
    view.setCamera({{40.0, -3.5}, view.minimumDistance(), 0, 0});
    for (const PlacedPin& each : view.placedPins())
        EXPECT_FALSE(each.isCluster());
}

TEST_F(MapViewTest, ZoomedOutTheViewEndsAtThePoles) {
    view.setLayers(halvesWorld());
    view.setCamera({{42.0, -87.6}, 345'000, 0, 0});
    // Eight doublings of 345 km would come to 88,320 km, while pole to pole is about 20,000 km, so
    // the last steps run into the limit. Before that, at 11,040 km, the top edge would lie near
    // 91.6° with the centre at 42°, so the shown centre has to move south.
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        QTest::keyClick(&view, Qt::Key_Minus);
        const double top = view.coordinate(QPointF(view.width() / 2.0, 0)).latitude;
        EXPECT_LE(top, 90.0 + 1e-6);
        EXPECT_GE(view.coordinate(QPointF(view.width() / 2.0, view.height())).latitude, -90.0 - 1e-6);
        // No sea above the world's top edge.
        EXPECT_NE(picture().pixelColor(view.width() / 2, 1), painting::seaColor());
    }
    // Back in, the map comes back to where it was.
    for (int step = 0; step < 6; ++step)
        QTest::keyClick(&view, Qt::Key_Plus);
    const Coordinate middle = view.coordinate(QPointF(view.width() / 2.0, view.height() / 2.0));
    EXPECT_NEAR(middle.latitude, 42.0, 1e-6);
    EXPECT_NEAR(middle.longitude, -87.6, 1e-6);
}

TEST_F(MapViewTest, TabGoesFromTheMapToItsControlsTopToBottom) {
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached;
    for (int i = 0; i < 3; ++i) {
        // Sent to whichever widget has the focus at the time, since each Tab has to start from
        // where the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    // The same order in which screen readers find the controls.
    EXPECT_EQ(reached, (std::vector<QWidget*>{view.compassButton(), view.zoomInButton(), view.zoomOutButton()}));
}

TEST_F(MapViewTest, AZoomButtonIsDisabledWhereTheMapCanZoomNoFurther) {
    view.show();
    EXPECT_TRUE(view.zoomInButton()->isEnabled());
    EXPECT_TRUE(view.zoomOutButton()->isEnabled());
    // Calls the zoom itself, not the button, so the button's state has to follow the camera,
    // whatever changed it.
    for (int step = 0; step < 12; ++step)
        view.zoomIn();
    EXPECT_FALSE(view.zoomInButton()->isEnabled());
    EXPECT_TRUE(view.zoomOutButton()->isEnabled());
    // A step back from the limit must enable the other button again at once.
    view.zoomOutButton()->click();
    EXPECT_TRUE(view.zoomInButton()->isEnabled());
    for (int step = 0; step < 12; ++step)
        view.zoomOut();
    EXPECT_FALSE(view.zoomOutButton()->isEnabled());
    // The limit follows the size: a smaller view shows the same ground closer.
    view.setCamera({{40.0, -3.5}, view.minimumDistance(), 0, 0});
    EXPECT_FALSE(view.zoomInButton()->isEnabled());
    view.resize(view.width() / 2, view.height() / 2);
    EXPECT_TRUE(view.zoomInButton()->isEnabled());
}

TEST_F(MapViewTest, NamesStayClearOfTheScaleBarAndTheButtons) {
    view.show();
    // Towns right under the scale bar and the zoom buttons, and the compass.
    const std::pair<const char*, QPointF> towns[] = {
        {"Scaleton", QPointF(40, 655)}, {"Buttonville", QPointF(860, 640)}, {"Northcape", QPointF(860, 30)}};
    std::vector<MapPlaceLabel> labels;
    // Positions are chosen in the view and turned into coordinates, so each town lands exactly
    // under the control it is meant to collide with.
    for (const auto& [name, at] : towns) {
        const Coordinate where = view.coordinate(at);
        labels.push_back({name, where.latitude, where.longitude});
    }
    // Changing the layers leaves the camera alone, so the coordinates worked out above still fall
    // on the same points.
    view.setLayers(lakeWorld(labels));
    const MapView::Lettering lettering = view.lettering();
    const painting::ScaleBar bar = painting::scaleBar(view.projection().metresPerPixel(), 120, view.scaleUnit());
    // The bar's corner is 16 points in from the left and the bottom, and its width depends on the
    // scale, the unit and the font, so all of them are taken from the view.
    const QRectF scale = painting::scaleBarBox(bar, QPointF(16, view.height() - 16), view.font());
    ASSERT_FALSE(scale.isEmpty());
    // Each still named, beside the bar or the buttons.
    EXPECT_EQ(lettering.labels.size(), 3u);
    for (const painting::PlacedLabel& label : lettering.labels) {
        SCOPED_TRACE(qPrintable(label.name));
        EXPECT_FALSE(label.box.intersects(scale));
        // A child's geometry is in its parent's coordinates, the same ones the label boxes use, so
        // they can be compared directly.
        for (const QWidget* control :
             {static_cast<QWidget*>(view.compassButton()), static_cast<QWidget*>(view.zoomInButton()),
              static_cast<QWidget*>(view.zoomOutButton())})
            EXPECT_FALSE(label.box.intersects(QRectF(control->geometry())));
    }
}
