// The map widget through its events: pins, clicks, drags, zoom, the compass
// and what it paints, across the antimeridian too.
#include "platform/maps/MapControlButton.h"
#include "platform/maps/MapView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::maps;

namespace {

// A world whose western half is red and eastern half blue, so a picture of
// it tells which side of the antimeridian is where.
std::shared_ptr<const MapLayers> halvesWorld() {
    QImage texture(360, 180, QImage::Format_RGB32);
    texture.fill(Qt::red);
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 180; x < texture.width(); ++x)
            texture.setPixelColor(x, y, Qt::blue);
    }
    return std::make_shared<const MapLayers>(texture, std::vector<MapOutline>{}, std::vector<MapPlaceLabel>{});
}

struct MapViewTest : testing::Test {
    MapView view{MapView::Mode::interactive};

    MapViewTest() {
        view.resize(900, 680);
        view.setCamera({{40.0, -3.5}, 345'000, 0, 0});
    }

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
    const QPoint at = view.point({40.5, -3.0}).toPoint() + QPoint(5, -5);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), "b");
    EXPECT_EQ(view.selectedPin(), "b");
    EXPECT_EQ(clicked.size(), 0);
}

TEST_F(MapViewTest, ClickOnNoPinGivesTheCoordinate) {
    view.setPins({{"a", {40.0, -3.5}}});
    QSignalSpy selected(&view, &MapView::pinSelected);
    QSignalSpy clicked(&view, &MapView::mapClicked);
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

TEST_F(MapViewTest, TheTopmostPinWinsAndTheSelectedOneIsOnTop) {
    // Two pins on one spot: the later one is drawn over the earlier.
    view.setPins({{"under", {40.0, -3.5}}, {"over", {40.0, -3.5}}, {"far", {41.0, -2.0}}});
    const QPointF at = view.point({40.0, -3.5});
    EXPECT_EQ(view.pinAt(at), "over");
    view.setSelectedPin("under");
    EXPECT_EQ(view.pinAt(at), "under");
    EXPECT_EQ(view.pinAt(at + QPointF(14, 0)), "under");
    EXPECT_EQ(view.pinAt(at + QPointF(14.5, 0)), std::nullopt);
}

TEST_F(MapViewTest, APinAcrossTheAntimeridianIsFoundBesideTheCentre) {
    view.setCamera({{-17.0, -179.9}, 345'000, 0, 0});
    view.setPins({{"east", {-17.0, 179.9}}});
    const QPointF at = view.point({-17.0, 179.9});
    EXPECT_GT(at.x(), 400);
    EXPECT_LT(at.x(), 450);
    EXPECT_EQ(view.pinAt(at), "east");
}

TEST_F(MapViewTest, DraggingPansWithoutClicking) {
    QSignalSpy clicked(&view, &MapView::mapClicked);
    const Coordinate grabbed = view.coordinate(QPointF(300, 300));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 300));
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
    for (int i = 0; i < 6; ++i)
        view.zoomInButton()->click();
    EXPECT_DOUBLE_EQ(view.camera().distance, view.minimumDistance());
    // 680 points at 32 points per texel of a 4096-texel world.
    EXPECT_NEAR(view.minimumDistance(), 680 * (360 * MapProjection::metresPerDegree / 4096) / 32, 1e-6);
}

TEST_F(MapViewTest, TheWheelZoomsAroundThePointer) {
    const QPointF anchor(200, 150);
    const Coordinate before = view.coordinate(anchor);
    QWheelEvent wheel(anchor, view.mapToGlobal(anchor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_LT(view.camera().distance, 345'000);
    const Coordinate after = view.coordinate(anchor);
    EXPECT_NEAR(after.latitude, before.latitude, 0.02);
    EXPECT_NEAR(after.longitude, before.longitude, 0.02);
}

TEST_F(MapViewTest, TheCompassTurnsTheMapBackToNorth) {
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(800, 340));
    QTest::mouseMove(&view, QPoint(450, 100));
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(450, 100));
    EXPECT_NE(view.camera().heading, 0);
    EXPECT_EQ(view.compassButton()->heading(), view.camera().heading);
    view.compassButton()->click();
    EXPECT_EQ(view.camera().heading, 0);
}

TEST_F(MapViewTest, KeysPanAndZoom) {
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_GT(view.camera().center.longitude, -3.5);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view.camera().distance, 690'000);
}

TEST_F(MapViewTest, PaintsTheTextureAcrossTheAntimeridian) {
    view.setLayers(halvesWorld());
    view.setCamera({{0, 180}, 2'000'000, 0, 0});
    const QImage image = picture();
    // West of the antimeridian is the eastern hemisphere (blue), east of it
    // the western one (red), with the sea colour nowhere in between.
    EXPECT_EQ(image.pixelColor(200, 340).blue(), 255);
    EXPECT_EQ(image.pixelColor(700, 340).red(), 255);
}

TEST_F(MapViewTest, PaintsEveryVisiblePinAndTheSelectedOneLast) {
    std::vector<QString> painted;
    view.setPinPainter([&](QPainter&, const MapPin& pin, const QPointF&, bool selected) {
        painted.push_back(pin.id + (selected ? "*" : ""));
    });
    view.setPins({{"a", {40.0, -3.5}}, {"b", {40.2, -3.4}}, {"offscreen", {10.0, 50.0}}, {"c", {39.9, -3.6}}});
    view.setSelectedPin("a");
    picture();
    EXPECT_EQ(painted, (std::vector<QString>{"b", "c", "a*"}));
}

TEST(StillMapView, TakesNoInput) {
    MapView view(MapView::Mode::still);
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(view.zoomInButton(), nullptr);
    EXPECT_EQ(view.compassButton(), nullptr);
}

} // namespace
