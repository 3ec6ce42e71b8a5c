#include "GlobeViewFixture.h"

#include <QTest>
#include <QTimeZone>
#include <cmath>

#include "Wayvista/globe/GlobeViewport.h"
#include "Wayvista/seasons/HalloweenScene.h"

using globeviewtest::GlobeViewTest;
using globeviewtest::place;

namespace {

class HalloweenMoonTest : public GlobeViewTest {
  protected:
    // The Halloween scene shown and prepared, over places in Europe and
    // America.
    wayvista::HalloweenScene* openHalloween() {
        open({place("london", 51.5, -0.1), place("paris", 48.9, 2.4), place("berlin", 52.5, 13.4),
              place("rome", 41.9, 12.5), place("chicago", 41.9, -87.6)});
        return dynamic_cast<wayvista::HalloweenScene*>(showSeasonOf(QDate(2025, 10, 31)));
    }

    platform::gl::SceneView& sceneView() { return *view->sceneView(); }

    // A frame drawn now, as a picture.
    QImage frame() {
        sceneView().requestFrame();
        return sceneView().grab().toImage();
    }

    static bool differs(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 6;
    }

    // Pixels whose colours differ by more than rounding, within `radius`
    // points of the globe's centre.
    int differing(const QImage& one, const QImage& other, double radius = INFINITY) {
        const auto viewport = globe().viewport();
        const auto centre = viewport ? viewport->project({0, 0, 0}) : std::nullopt;
        EXPECT_TRUE(centre);
        EXPECT_EQ(one.size(), other.size());
        if (!centre || one.size() != other.size())
            return -1;
        int differing = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                if (std::hypot(x + 0.5 - centre->x(), y + 0.5 - centre->y()) > radius)
                    continue;
                differing += differs(one.pixel(x, y), other.pixel(x, y));
            }
        return differing;
    }

    // Bats all but hidden stay in the layer drawn over the kept globe, so
    // that the frame is still drawn in layers; hidden, there would be none.
    static void showBats(wayvista::HalloweenScene& scene, bool shown) {
        for (const auto& bat : scene.bats())
            bat.node->opacity = shown ? 1.0f : 1.0f / 1024;
    }
};

} // namespace

TEST_F(HalloweenMoonTest, TheMoonStandsBehindTheGlobeAndItsGlowAtEveryTurn) {
    wayvista::HalloweenScene* scene = openHalloween();
    ASSERT_TRUE(scene) << "the Halloween scene did not open";
    // The program window's shape.
    view->resize(1155, 835);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sceneView().size() == QSize(1155, 835); }));

    // Hung in the camera's frame, the moon moves in the world with every
    // turn: a turn too small to redraw the globe for leaves it as kept.
    lookAt(40, -100, 4.4);
    frame();
    frame();
    globe().jumpTo({40, -100 + globe().degreesPerPoint() / 3, 4.4});
    clock += 1.0 / 30;
    globe().tick();
    frame(); // smaller while the camera moves
    frame();
    if (sceneView().rendersInSoftware()) {
        EXPECT_EQ(sceneView().lastFrameLayers(), platform::gl::SceneView::FrameLayers::restKept);
    }

    // Turns that bring Europe, America and the oceans to the limb the moon
    // hangs behind, from near and further off.
    const struct {
        double latitude, longitude, distance;
    } turns[] = {{40, -100, 4.4}, {50, -20, 4.4}, {45, 10, 4.4}, {0, 150, 4.4}, {48, -40, 3}, {48, -40, 6}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.latitude << "," << turn.longitude << " at " << turn.distance);
        lookAt(turn.latitude, turn.longitude, turn.distance);
        frame();
        const QImage withMoon = frame();

        // Drawn over the globe as kept between frames, the moon looks as in a
        // frame drawn whole: the globe's glow and pins lie over it. (The
        // bats, which move, are drawn over the kept globe's glow, and are
        // left out of both.)
        showBats(*scene, false);
        const QImage layered = frame();
        if (sceneView().rendersInSoftware()) {
            EXPECT_NE(sceneView().lastFrameLayers(), platform::gl::SceneView::FrameLayers::whole);
        }
        sceneView().setLayeredNodes({}, {});
        const QImage whole = frame();
        showBats(*scene, true);
        EXPECT_EQ(differing(layered, whole), 0);
        sceneView().setLayeredNodes({globe().scene().seasonal().root(), globe().scene().seasonal().cameraRoot()},
                                    [](const QMatrix4x4& kept, const QMatrix4x4& now) { return kept == now; });

        // Within the globe's outline the moon changes nothing (the bats stand
        // where they were: the clock stands still).
        scene->moon()->hidden = true;
        scene->moonGlow()->hidden = true;
        frame();
        const QImage withoutMoon = frame();
        scene->moon()->hidden = false;
        scene->moonGlow()->hidden = false;
        EXPECT_EQ(differing(withMoon, withoutMoon, globe().viewport()->globeRadius() - 3), 0);
    }
}
