#include "GlobeViewFixture.h"
#include "Wayvista/globe/GlobeLabelPainter.h"

#include <QSignalSpy>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using wayvista::GlobeLabelPainter;

namespace {

// Clusters of several places around a few European cities.
std::vector<sitemere::Place> europe() {
    const struct {
        const char* name;
        double latitude;
        double longitude;
        int count;
    } cities[] = {{"paris", 48.85, 2.35, 3},
                  {"berlin", 52.5, 13.4, 2},
                  {"rome", 41.9, 12.5, 5},
                  {"madrid", 40.4, -3.7, 2},
                  {"vienna", 48.2, 16.4, 4}};
    std::vector<sitemere::Place> places;
    for (const auto& city : cities)
        for (int i = 0; i < city.count; ++i) {
            const QByteArray id = QByteArray(city.name) + QByteArray::number(i);
            places.push_back(place(id.constData(), city.latitude + 0.05 * i, city.longitude - 0.05 * i));
        }
    return places;
}

} // namespace

class GlobeLabelsTest : public GlobeViewTest {
  protected:
    // The Earth's full texture has arrived and the globe looks at Europe.
    void openEurope() {
        open(europe());
        QElapsedTimer waited;
        waited.start();
        while (globe().scene().loading() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(globe().scene().loading());
        lookAt(47, 8, 4.4);
        ASSERT_TRUE(globe().earthShown());
    }

    // Draws a frame with no tick of the controller before it, and grabs the
    // window as a screenshot does.
    void drawFrame() { m_frame = view->grab().toImage(); }

    // Every badge of the last frame is centred on its cluster's pin as the
    // view projects it and shows there, on its dark backing, and every
    // cluster of several places has one.
    void expectBadgesOnTheirPins() {
        const auto& drawn = view->labelPainter()->drawnBadges();
        EXPECT_EQ(drawn.size(), 5u);
        for (const wayvista::ClusterLabel& badge : drawn) {
            SCOPED_TRACE(badge.id);
            ASSERT_LT(size_t(badge.id), globe().clusters().size());
            const auto unit = globe().clusters()[size_t(badge.id)].direction;
            const double lift = wayvista::GlobeViewport::lift;
            const auto pin = view->sceneView()->projectPoint(
                platform::scene::Vec3(float(unit[0] * lift), float(unit[1] * lift), float(unit[2] * lift)));
            ASSERT_TRUE(pin);
            EXPECT_NEAR(badge.point.x(), pin->x(), 0.5);
            EXPECT_NEAR(badge.point.y(), pin->y(), 0.5);
            EXPECT_EQ(badge.count, globe().clusters()[size_t(badge.id)].count());
            // Left of the single digit, inside the round backing.
            const QPointF beside = (badge.point - QPointF(6, 0)) * m_frame.devicePixelRatio();
            EXPECT_LT(qGray(m_frame.pixel(beside.toPoint())), 60);
        }
    }

    void resizeTo(QSize size) {
        view->resize(size);
        QElapsedTimer waited;
        waited.start();
        while (view->sceneView()->size() != size && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(view->sceneView()->size(), size);
    }

    QImage m_frame;
};

TEST_F(GlobeLabelsTest, BadgesStandOnTheirPinsInTheFrameAfterAResizeAndBack) {
    openEurope();
    drawFrame();
    expectBadgesOnTheirPins();
    for (const QSize size : {QSize(640, 480), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        resizeTo(size);
        drawFrame();
        expectBadgesOnTheirPins();
    }
}

TEST_F(GlobeLabelsTest, BadgesFollowADragInTheVeryNextFrame) {
    openEurope();
    drawFrame();
    const auto before = view->labelPainter()->drawnBadges();
    mouse(QEvent::MouseButtonPress, {400, 300}, 1000);
    mouse(QEvent::MouseMove, {440, 320}, 1010);
    mouse(QEvent::MouseMove, {480, 330}, 1020);
    drawFrame();
    EXPECT_NE(view->labelPainter()->drawnBadges(), before);
    expectBadgesOnTheirPins();
    mouse(QEvent::MouseButtonRelease, {480, 330}, 1200);
}

TEST_F(GlobeLabelsTest, NothingIsDrawnWhileNothingChangesAndAChangeDrawsOnce) {
    openEurope();
    int frames = 0;
    QObject::connect(view->sceneView(), &platform::gl::SceneView::aboutToDraw, [&frames] { ++frames; });
    // Until the view has drawn all it will draw, a moved view's sharp frame
    // included.
    const auto settle = [this] {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view->sceneView()->drawsSoon(); }, 20000));
    };
    settle();
    frames = 0;
    clock += 1.0 / 60;
    globe().tick(); // nothing moves
    EXPECT_FALSE(view->sceneView()->drawsSoon());
    QApplication::processEvents();
    EXPECT_EQ(frames, 0);

    globe().zoomBy(1.2);
    settle();
    // A software renderer draws the moved view smaller, then once more sharp.
    EXPECT_EQ(frames, view->sceneView()->rendersInSoftware() ? 2 : 1);
}

TEST_F(GlobeLabelsTest, TheIdleSpinIsDrawnSharpWhileADragMayBeDrawnSmaller) {
    openEurope();
    drawFrame();
    if (!view->sceneView()->rendersInSoftware())
        GTEST_SKIP() << "only a software renderer draws a moving view smaller";

    globe().setSpinAllowed(true);
    clock += 100; // untouched for long: the idle spin turns the globe
    globe().tick();
    ASSERT_TRUE(globe().spinning());
    drawFrame();
    EXPECT_FALSE(view->sceneView()->lastFrameReduced());

    mouse(QEvent::MouseButtonPress, {400, 300}, 1000);
    mouse(QEvent::MouseMove, {440, 320}, 1010);
    clock += 1.0 / 60;
    globe().tick();
    EXPECT_FALSE(globe().spinning());
    drawFrame();
    EXPECT_TRUE(view->sceneView()->lastFrameReduced());
    mouse(QEvent::MouseButtonRelease, {440, 320}, 1200);
}
