#include "GlobeViewFixture.h"
#include "Wayvista/globe/GlobeOverlay.h"

#include <QAccessible>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using wayvista::GlobeOverlay;
using wayvista::GlobeView;

TEST_F(GlobeViewTest, TheControllerTicksWhileTheViewThatHoldsItExists) {
    open({});
    auto newer = std::make_unique<GlobeView>(globe());
    EXPECT_TRUE(globe().timerRunning());
    view.reset(); // the older view no longer holds the controller
    EXPECT_TRUE(globe().timerRunning());
    newer.reset();
    EXPECT_FALSE(globe().timerRunning());
}

TEST_F(GlobeViewTest, ASoftwareRendererDrawsTheEarthWithFewerTriangles) {
    open({place("z1", 40, -75)});
    view->grab(); // a frame, after which the view knows its renderer
    const auto& earth = globe().scene().earth()->geometry;
    ASSERT_TRUE(earth);
    const bool software = view->sceneView()->rendersInSoftware();
    // A lean Earth's rows fit the outline's size in pixels.
    const double radius = globe().viewport()->globeRadius() * view->sceneView()->devicePixelRatioF();
    ASSERT_GT(radius, 50);
    const int rows = software ? wayvista::GlobeScene::leanEarthRowsFor(radius) : wayvista::GlobeScene::earthRows;
    EXPECT_EQ(globe().scene().leanEarth(), software);
    EXPECT_EQ(globe().scene().earthRowsShown(), rows);
    EXPECT_EQ(earth->mesh().positions.size(), std::size_t((rows + 1) * (rows * 2 + 1)));
    // Still the Earth's material.
    EXPECT_EQ(earth->materialForElement(0), globe().scene().earthMaterial());
}

TEST_F(GlobeViewTest, TheGlobeIsOneAccessibleElementWithLabelValueAndHint) {
    open({place("z1", 40, -75)});
    QAccessibleInterface* globeElement = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(globeElement, nullptr);
    EXPECT_EQ(globeElement->text(QAccessible::Name), "Globe");
    EXPECT_EQ(globeElement->text(QAccessible::Help),
              "Drag to turn the globe, pinch or scroll to zoom, tap a pin to open it.");
    EXPECT_EQ(globeElement->childCount(), 0);
    EXPECT_EQ(globeElement->text(QAccessible::Value),
              "Everything: 0 of 1 visited. Use the list to browse places.");

    model->setCruisesShown(true);
    EXPECT_EQ(globeElement->text(QAccessible::Value),
              "Cruises: 0 sailed · 0 ports · 0 countries. Use the list to browse cruises.");
}

TEST_F(GlobeViewTest, CountBadgesAreGroupedAndSmallerFromOneHundred) {
    const struct {
        int count;
        const char* text;
        int pixels;
    } cases[] = {{2, "2", 12}, {99, "99", 12}, {100, "100", 11}, {1234, "1,234", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(GlobeOverlay::badgeText(c.count), QString::fromLatin1(c.text));
        EXPECT_EQ(GlobeOverlay::badgeFont(c.count).pixelSize(), c.pixels);
        EXPECT_TRUE(GlobeOverlay::badgeFont(c.count).bold());
    }
}

TEST_F(GlobeViewTest, SeasonalScenesKeepAboveTheStripAlongTheBottomEdge) {
    open({});
    EXPECT_FALSE(globe().seasonBand().has_value());
    // As the globe screen places its legend: centred, a few points above the bottom.
    auto* legend = new QWidget(view.get());
    legend->setGeometry(100, 600 - 12 - 40, 600, 40);
    legend->show();
    // A card in the top corner is no strip along the bottom.
    auto* card = new QWidget(view.get());
    card->setGeometry(12, 12, 200, 300);
    card->show();
    QApplication::processEvents();
    ASSERT_TRUE(globe().seasonBand().has_value());
    EXPECT_DOUBLE_EQ(globe().seasonBand()->top, 0);
    EXPECT_NEAR(globe().seasonBand()->bottom * 600, 548 - 8, 1e-9);

    // It follows the strip when the view or the strip change.
    view->resize(800, 500);
    legend->move(100, 500 - 12 - 40);
    QApplication::processEvents();
    ASSERT_TRUE(globe().seasonBand().has_value());
    EXPECT_NEAR(globe().seasonBand()->bottom * 500, 448 - 8, 1e-9);
    legend->hide();
    QApplication::processEvents();
    EXPECT_FALSE(globe().seasonBand().has_value());
}
