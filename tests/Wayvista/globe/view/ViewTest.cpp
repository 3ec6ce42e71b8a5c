#include "GlobeViewFixture.h"
#include "Wayvista/globe/GlobeLabelPainter.h"

#include <QAccessible>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using wayvista::GlobeLabelPainter;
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
              "Drag or press the arrow keys to turn the globe, scroll or press + and \u2212 to zoom, click a pin or "
              "press Page Down and Page Up for the next and previous place in view.");
    // Nothing is drawn over the bare view; its drawing is no element of its own.
    EXPECT_EQ(globeElement->childCount(), 0);
    EXPECT_EQ(globeElement->text(QAccessible::Value), "Everything: 0 of 1 visited. Use the list to browse places.");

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
        EXPECT_EQ(GlobeLabelPainter::badgeText(c.count), QString::fromLatin1(c.text));
        EXPECT_EQ(GlobeLabelPainter::badgeFont(c.count).pixelSize(), c.pixels);
        EXPECT_TRUE(GlobeLabelPainter::badgeFont(c.count).bold());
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

TEST_F(GlobeViewTest, APulsingRingRedrawsOnlyItsOwnPartOfTheFrame) {
    open({place("z1", 40, -75)});
    QElapsedTimer waited;
    waited.start();
    while (globe().scene().loading() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    globe().setSelected(place("z1", 40, -75));
    lookAt(40, -75, 4.4);
    view->sceneView()->requestFrame();
    view->grab(); // the camera moved: a whole frame, drawn smaller
    view->sceneView()->requestFrame();
    view->grab(); // at rest: a whole sharp frame
    if (!view->sceneView()->rendersInSoftware())
        GTEST_SKIP() << "only a software renderer draws part of a frame";

    clock += 1.0 / 60;
    globe().tick(); // the ring pulses, nothing else moves
    const QImage inPart = view->grab().toImage();
    const auto area = view->sceneView()->lastFrameArea();
    ASSERT_TRUE(area.has_value());
    const QSize pixels = view->sceneView()->size() * view->sceneView()->devicePixelRatioF();
    EXPECT_LT(area->width() * area->height() * 20, pixels.width() * pixels.height());
    const auto centre = view->sceneView()->projectPoint(platform::scene::Vec3(0, 0, 0) + [] {
        const auto unit = sitemere::GeoPoint{40, -75}.unitVector();
        return platform::scene::Vec3(float(unit[0]), float(unit[1]), float(unit[2]));
    }());
    ASSERT_TRUE(centre);
    EXPECT_TRUE(area->contains((QPointF(centre->x(), centre->y()) * view->sceneView()->devicePixelRatioF()).toPoint()));

    // Outside its part the frame is what a whole frame drawn now shows.
    view->sceneView()->requestFrame();
    const QImage whole = view->grab().toImage();
    EXPECT_FALSE(view->sceneView()->lastFrameArea().has_value());
    ASSERT_EQ(inPart.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += !area->contains(x, y) && inPart.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);

    // A camera that moves draws the whole frame again.
    lookAt(30, -60, 4.4);
    view->grab();
    EXPECT_FALSE(view->sceneView()->lastFrameArea().has_value());
}

TEST_F(GlobeViewTest, ADragDrawsEachFrameItShowsOnce) {
    open({place("z1", 40, -75)});
    QElapsedTimer waited;
    waited.start();
    while (globe().scene().loading() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    lookAt(40, -75, 4.4);
    int drawn = 0, shown = 0;
    QObject::connect(view->sceneView(), &platform::gl::SceneView::aboutToDraw, [&drawn] { ++drawn; });
    QObject::connect(view->sceneView(), &platform::gl::SceneView::frameSwapped, [&shown] { ++shown; });
    const auto untilShown = [&](int frames) {
        QElapsedTimer wait;
        wait.start();
        while (shown < frames && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    untilShown(1);
    drawn = shown = 0;
    // The pointer moves faster than frames are drawn: each frame drawn
    // ahead meets a newer move before the repaint that shows it.
    mouse(QEvent::MouseButtonPress, {400, 300}, 1000);
    for (int step = 1; step <= 12; ++step) {
        mouse(QEvent::MouseMove, {400.0 + 4 * step, 300}, quint64(1000 + 16 * step));
        QCoreApplication::sendPostedEvents(view->sceneView(), QEvent::MetaCall); // the frame drawn ahead
        mouse(QEvent::MouseMove, {402.0 + 4 * step, 300}, quint64(1008 + 16 * step));
        untilShown(shown + 1);
    }
    mouse(QEvent::MouseButtonRelease, {450, 300}, 1300);
    ASSERT_GE(shown, 12);
    // At most the one frame drawn ahead that the last repaint left for later.
    EXPECT_LE(drawn, shown + 1);
}
