#include "GlobeViewFixture.h"

#include <QSignalSpy>
#include <QTimeZone>

#include "Wayvista/seasons/ChristmasScene.h"

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using Layers = platform::gl::SceneView::FrameLayers;

namespace {

class SceneLayersTest : public GlobeViewTest {
  protected:
    // The Christmas scene shown and prepared over a still globe, the team a
    // quarter of the way round: low in front of the globe.
    wayvista::ChristmasScene* openChristmas() {
        open({place("z1", 40, -75)});
        lookAt(0, 0, 4.4); // on the equator a degree of longitude is a degree of turn
        wayvista::SeasonScene* scene = showSeasonOf(QDate(2025, 12, 20));
        clock += 34.0 / 4;
        globe().tick();
        return dynamic_cast<wayvista::ChristmasScene*>(scene);
    }

    platform::gl::SceneView& sceneView() { return *view->sceneView(); }

    // The Christmas scene open and drawn twice; none where the renderer is
    // not a software one, which alone keeps the globe between frames. With
    // `stillSparkles` the flakes and the glitter, which move with the real
    // clock rather than the test's, are hidden.
    wayvista::ChristmasScene* openKeptChristmas(bool stillSparkles = false) {
        wayvista::ChristmasScene* scene = openChristmas();
        if (!scene) {
            ADD_FAILURE() << "the Christmas scene did not open";
            return nullptr;
        }
        if (stillSparkles) {
            scene->snowNode()->hidden = true;
            scene->trailNode()->hidden = true;
        }
        frame();
        frame();
        return sceneView().rendersInSoftware() ? scene : nullptr;
    }

    // Pixels whose colours differ by more than rounding.
    static int differingPixels(const QImage& one, const QImage& other) {
        EXPECT_EQ(one.size(), other.size());
        int differing = 0;
        for (int y = 0; y < std::min(one.height(), other.height()); ++y)
            for (int x = 0; x < std::min(one.width(), other.width()); ++x) {
                const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
                differing +=
                    std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 6;
            }
        return differing;
    }

    // A frame drawn now, as a picture.
    QImage frame() {
        sceneView().requestFrame();
        return view->grab().toImage();
    }

    void turnBy(double points) {
        const auto camera = globe().camera();
        globe().jumpTo({camera.latitude, camera.longitude + points * globe().degreesPerPoint(), camera.distance});
        clock += 1.0 / 30;
        globe().tick();
    }
};

} // namespace

TEST_F(SceneLayersTest, TheSceneIsDrawnOverTheGlobeAsKeptUntilTheGlobeTurnsByAPointOrChanges) {
    wayvista::ChristmasScene* scene = openKeptChristmas();
    if (!scene)
        GTEST_SKIP() << "only a software renderer keeps the globe between frames";

    // The scene moves, the globe does not.
    clock += 1.0 / 30;
    globe().tick();
    frame();
    EXPECT_EQ(sceneView().lastFrameLayers(), Layers::restKept);

    // A camera that moves is drawn smaller first, and sharp once it rests.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool moves;
        Layers drawn;
    } cases[] = {
        {"the globe turns by a third of a point", [this] { turnBy(1.0 / 3); }, true, Layers::restKept},
        {"and then by two thirds more", [this] { turnBy(2.0 / 3 + 0.01); }, true, Layers::restDrawn},
        {"a place is added",
         [this] {
             globe().setPlaces({place("z1", 40, -75), place("z2", 10, 5)}, model->log(), std::nullopt, false);
             clock += 1.0 / 30;
             globe().tick();
         },
         false, Layers::restDrawn},
        {"the camera comes nearer", [this] { lookAt(0, globe().camera().longitude, 4.3); }, true, Layers::restDrawn},
        {"only the scene moves", [this] { globe().tick(); }, false, Layers::restKept},
        // Its ring is drawn, and pulses, with the scene.
        {"a place is selected",
         [this] {
             globe().setSelected(place("z1", 40, -75));
             clock += 1.0 / 30;
             globe().tick();
         },
         false, Layers::restKept},
        {"its ring pulses",
         [this] {
             clock += 1.0 / 30;
             globe().tick();
         },
         false, Layers::restKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        if (c.moves)
            frame();
        frame();
        EXPECT_EQ(sceneView().lastFrameLayers(), c.drawn);
    }

    // Without a scene or a ring the globe is drawn whole, as every turn of
    // the spin asks.
    globe().setSelected(std::nullopt);
    globe().setSeasonalEnabled(false);
    QElapsedTimer waited;
    waited.start();
    while (globe().scene().seasonal().scene() && waited.elapsed() < 5000) {
        clock += 1.0;
        globe().tick();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    frame();
    EXPECT_EQ(sceneView().lastFrameLayers(), Layers::whole);
}

TEST_F(SceneLayersTest, WithoutASceneASelectedPlacesRingPulsesOverAGlobeDrawnWhole) {
    // Its pulse redraws only its own square; a copy of the whole globe kept
    // for it would hold a frame's colour and depth for nothing.
    open({place("z1", 10, -30)});
    lookAt(10, -30, 4.4);
    QElapsedTimer waited;
    waited.start();
    while (globe().scene().loading() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    globe().setSelected(place("z1", 10, -30));
    for (int step = 0; step < 300 && (step < 3 || globe().moving()); ++step) {
        clock += 1.0 / 30;
        globe().tick();
    }
    ASSERT_FALSE(globe().moving());
    ASSERT_FALSE(globe().scene().selection()->hidden);
    for (int pulse = 0; pulse < 3; ++pulse) {
        SCOPED_TRACE(pulse);
        frame();
        EXPECT_EQ(sceneView().lastFrameLayers(), Layers::whole);
        clock += 1.0 / 30;
        globe().tick();
    }
}

TEST_F(SceneLayersTest, AFrameOverTheKeptGlobeLooksAsOneDrawnWhole) {
    wayvista::ChristmasScene* scene = openKeptChristmas(true);
    if (!scene)
        GTEST_SKIP() << "only a software renderer keeps the globe between frames";
    // The team gallops on; the globe stays.
    clock += 0.1;
    globe().tick();
    const QImage layered = frame();
    ASSERT_EQ(sceneView().lastFrameLayers(), Layers::restKept);

    sceneView().setLayeredNodes({}, {});
    EXPECT_EQ(differingPixels(layered, frame()), 0);
    ASSERT_EQ(sceneView().lastFrameLayers(), Layers::whole);

    // A selected place's ring, held still as under reduced motion, is
    // drawn over the kept globe too.
    platform::motion::setReduceMotionOverride(true);
    globe().setSelected(place("z1", 10, -30));
    clock += 1.0 / 30;
    globe().tick();
    ASSERT_FALSE(globe().scene().selection()->hidden);
    ASSERT_FALSE(globe().isOccluded(globe().scene().selection()->worldPosition()));
    const wayvista::SeasonalLayer& seasonal = globe().scene().seasonal();
    sceneView().setLayeredNodes({seasonal.root(), seasonal.cameraRoot(), globe().scene().selection()},
                                [](const QMatrix4x4& kept, const QMatrix4x4& now) { return kept == now; });
    frame();
    const QImage withRing = frame();
    ASSERT_EQ(sceneView().lastFrameLayers(), Layers::restKept);
    sceneView().setLayeredNodes({}, {});
    EXPECT_EQ(differingPixels(withRing, frame()), 0);
}

TEST_F(SceneLayersTest, WhileANewLookGoesUpTheSceneIsDrawnOverTheKeptGlobeUntilTheNewMapShows) {
    wayvista::ChristmasScene* scene = openKeptChristmas();
    if (!scene)
        GTEST_SKIP() << "only a software renderer keeps the globe between frames";
    const wayvista::GlobeScene& globeScene = globe().scene();
    ASSERT_EQ(globeScene.shownLook(), wayvista::GlobeLook::day);

    model->setLook(wayvista::GlobeLook::night);
    int framesWhileLoading = 0;
    QElapsedTimer waited;
    waited.start();
    while (globeScene.shownLook() != wayvista::GlobeLook::night && waited.elapsed() < 30000) {
        clock += 1.0 / 30;
        globe().tick();
        frame();
        if (globeScene.shownLook() == wayvista::GlobeLook::day && framesWhileLoading++ > 0) {
            // The old map stays until the new one is all up, and the globe
            // with it is not drawn again for each band.
            EXPECT_EQ(sceneView().lastFrameLayers(), Layers::restKept);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(globeScene.shownLook(), wayvista::GlobeLook::night);
    EXPECT_GT(framesWhileLoading, 2) << "the new map went up in fewer frames than bands";
    frame();
    EXPECT_EQ(sceneView().lastFrameLayers(), Layers::restDrawn);
    clock += 1.0 / 30;
    globe().tick();
    frame();
    EXPECT_EQ(sceneView().lastFrameLayers(), Layers::restKept);
}

TEST_F(SceneLayersTest, AGlobeThatTurnedByAPointIsDrawnAheadAndTheWindowAnswersWhileTheRendererDrawsIt) {
    wayvista::ChristmasScene* scene = openKeptChristmas(true);
    if (!scene)
        GTEST_SKIP() << "only a software renderer keeps the globe between frames";
    // The idle spin turns the globe; its frames are drawn at full size.
    globe().setSpinAllowed(true);
    clock += 100;
    globe().tick();
    ASSERT_TRUE(globe().spinning());
    frame();
    ASSERT_NE(sceneView().lastFrameLayers(), Layers::whole);

    // The frame after a turn by a point: its globe is drawn first, and the
    // frame itself, over it, in a later pass of the event loop. On a busy
    // machine the window's repaint may come due in the same pass and draw
    // the frame whole, so a few turns are tried.
    QSignalSpy drawn(&sceneView(), &platform::gl::SceneView::aboutToDraw);
    bool drawnAhead = false;
    for (int turn = 0; turn < 5 && !drawnAhead; ++turn) {
        frame();
        drawn.clear();
        const double longitude = globe().camera().longitude;
        for (int step = 0; step < 100 && std::abs(globe().camera().longitude - longitude) <= globe().degreesPerPoint();
             ++step) {
            clock += 1.0 / 30;
            globe().tick();
        }
        ASSERT_TRUE(globe().spinning());
        ASSERT_GT(std::abs(globe().camera().longitude - longitude), globe().degreesPerPoint());
        QApplication::processEvents();
        const bool answeredFirst = drawn.empty();
        EXPECT_TRUE(drawn.size() > 0 || drawn.wait(5000));
        drawnAhead = answeredFirst && sceneView().lastFrameLayers() == Layers::restKept;
    }
    EXPECT_TRUE(drawnAhead);
    const QImage ahead = view->grab().toImage();
    sceneView().setLayeredNodes({}, {});
    EXPECT_EQ(differingPixels(ahead, frame()), 0);
}

TEST_F(SceneLayersTest, AFrameOverTheKeptGlobeWaitsForItsTurnAtTheScenesPace) {
    wayvista::ChristmasScene* scene = openKeptChristmas();
    if (!scene)
        GTEST_SKIP() << "only a software renderer keeps the globe between frames";
    EXPECT_EQ(sceneView().layeredFrameIntervalMs(), 1000 / scene->framesPerSecond());
    clock += 1.0 / 30;
    globe().tick();
    frame();
    ASSERT_EQ(sceneView().lastFrameLayers(), Layers::restKept);

    // A slow pace, so that the wait is long on a busy machine too.
    sceneView().setLayeredFramesPerSecond(1);
    QSignalSpy drawn(&sceneView(), &platform::gl::SceneView::aboutToDraw);
    QSignalSpy swapped(&sceneView(), &platform::gl::SceneView::frameSwapped);
    sceneView().requestFrame();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(drawn.size(), 0);
    EXPECT_TRUE(drawn.wait(5000));
    EXPECT_EQ(drawn.size(), 1);

    // A turn too far for the kept globe does not wait for the pace's next
    // turn: it is drawn as soon as the frame before it is on screen.
    EXPECT_TRUE(swapped.size() > 0 || swapped.wait(5000));
    drawn.clear();
    sceneView().requestFrame();
    EXPECT_GT(sceneView().layeredWaitMs(), 0) << "a frame asked for with the globe where it was waits";
    turnBy(3);
    EXPECT_EQ(sceneView().layeredWaitMs(), 0);
    EXPECT_TRUE(drawn.size() == 1 || drawn.wait(5000));
    EXPECT_EQ(drawn.size(), 1);
}
