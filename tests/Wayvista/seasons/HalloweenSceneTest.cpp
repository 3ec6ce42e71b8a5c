/*
 * Checks where the Halloween scene puts its moon and bats for a given time, camera distance and
 * aspect. The expected moon position is worked out again from the outline of a globe of radius 1,
 * so it follows the zoom; bat sizes are read back from their transforms. Further tests cover the
 * direction of flight, the frozen pose and the width of the loops, and the last one checks the
 * bat's node order and that the layer makes the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Wayvista/seasons/HalloweenScene.h"
#include "Wayvista/seasons/SeasonalLayer.h"

using namespace wayvista;
using platform::scene::Mat4;
using platform::scene::Vec3;

namespace {

const sitemere::SeasonPlan plan{sitemere::Season::halloween, sitemere::SeasonMotion::animated, false};

SeasonFrame frameAt(double time, bool animated = true, double distance = 4.4, double aspect = 1.4) {
    SeasonFrame frame;
    frame.time = time;
    frame.distance = distance;
    frame.aspect = aspect;
    frame.animated = animated;
    return frame;
}

// A rotation keeps the length of a matrix column, so the length of the first one is the bat's
// scale along x whichever way it is facing.
float batScale(const HalloweenScene::Bat& bat) {
    return bat.node->transform().column(0).toVector3D().length();
}

} // namespace

TEST(HalloweenScene, TheMoonHangsBehindTheGlobesEdgeAndTheBatsScaleWithTheZoom) {
    HalloweenScene scene;
    scene.update(frameAt(1), plan);
    EXPECT_NEAR(scene.moon()->position().z(), -8.4f, 1e-5f);
    // The line of sight that grazes a globe of radius 1 from 4.4 away has a tangent of 0.2334,
    // which at depth 8.4 gives an outline radius of 1.960. The moon's centre lies 1.14 times as
    // far out, at about (1.761, 1.376).
    const double outline = std::tan(std::asin(1 / 4.4)) * 8.4;
    const double angle = 38 * M_PI / 180;
    EXPECT_NEAR(scene.moon()->position().x(), std::cos(angle) * outline * 1.14, 1e-4);
    EXPECT_NEAR(scene.moon()->position().y(), std::sin(angle) * outline * 1.14, 1e-4);
    EXPECT_NEAR(scene.moon()->scale().x(), 0.44 * outline, 1e-5);
    // The glow sits 0.05 farther away than the moon, so it stays behind the disc.
    EXPECT_NEAR(scene.moonGlow()->position().z(), -8.45f, 1e-5f);
    EXPECT_TRUE(scene.moonGlow()->constraints.empty());
    for (const auto& bat : scene.bats())
        EXPECT_NEAR(batScale(bat), bat.size * 0.36f, 1e-5f); // k = 0.36

    // A portrait view puts the moon at the upper left, a little smaller.
    scene.update(frameAt(1, true, 4.4, 0.7), plan);
    EXPECT_LT(scene.moon()->position().x(), 0);
    EXPECT_NEAR(scene.moon()->scale().x(), 0.4 * outline, 1e-5);

    // Very close, the sizes hold at their values for a height of 0.08.
    scene.update(frameAt(1, true, 1.0001), plan);
    for (const auto& bat : scene.bats())
        EXPECT_NEAR(batScale(bat), bat.size * float(0.08 / 3.4 * 0.36), 1e-6f);
    EXPECT_TRUE(std::isfinite(scene.moon()->position().x()));
}

TEST(HalloweenScene, Bats2And5CircleTheOtherWay) {
    HalloweenScene scene;
    ASSERT_EQ(scene.bats().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(scene.bats()[i].speed < 0, i == 2 || i == 5) << i;
}

TEST(HalloweenScene, StillMotionFreezesTheBatsWithTheirWingsAt035) {
    HalloweenScene scene;
    // The poses at times 2 and 50 must match exactly, with the wings mirrored at plus and minus
    // 0.35. The animated update afterwards shows that the freeze ends as soon as the flag returns.
    scene.update(frameAt(2, false), plan);
    std::vector<Mat4> first;
    for (const auto& bat : scene.bats())
        first.push_back(bat.node->transform());
    scene.update(frameAt(50, false), plan);
    for (std::size_t i = 0; i < scene.bats().size(); ++i) {
        const auto& bat = scene.bats()[i];
        EXPECT_EQ(bat.node->transform(), first[i]);
        EXPECT_NEAR(bat.wings[0]->eulerAngles().z(), 0.35f, 1e-6f);
        EXPECT_NEAR(bat.wings[1]->eulerAngles().z(), -0.35f, 1e-6f);
    }
    scene.update(frameAt(50.2, true), plan);
    EXPECT_NE(scene.bats()[0].node->transform(), first[0]);
}

TEST(HalloweenScene, TheLoopsPassInFrontAndBehindAndNeverHugTheGlobe) {
    HalloweenScene scene;
    const HalloweenScene::Bat& bat = scene.bats()[0];
    // However narrow the view, the loop stays 1.04 radii wide at least.
    double widest = 0;
    bool before = false, behind = false;
    for (double t = 0; t < 30; t += 0.25) {
        // The 120 samples, a quarter second apart, need not hit the widest point of the loop, so
        // the limit below is 0.98 and not 1.04. Depths past 0.3 on both sides show that the path
        // really goes round the globe.
        const Vec3 p = HalloweenScene::orbitPoint(bat, 0, frameAt(t, true, 4.4, 0.2), t, 1.04, 1.1);
        widest = std::max(widest, double(std::abs(p.x())));
        before |= p.z() > 0.3f;
        behind |= p.z() < -0.3f;
    }
    EXPECT_GT(widest, 0.98);
    EXPECT_TRUE(before && behind);
    scene.update(frameAt(1, true, 4.4, 0.2), plan);
    for (const auto& b : scene.bats())
        EXPECT_TRUE(std::isfinite(b.node->transform().column(3).x()));
}

TEST(HalloweenScene, TheLayerMakesItForHalloween) {
    SeasonalLayer layer;
    layer.apply(plan);
    auto* scene = dynamic_cast<HalloweenScene*>(layer.scene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->cameraRoot()->name, QStringLiteral("halloween.camera"));
    const auto bat = HalloweenScene::makeBat();
    ASSERT_EQ(bat.node->children().size(), 4u); // merged body, glow, two wings
    // The wings come after the body and the glow, and wings[0] is the one on the +x side.
    EXPECT_EQ(bat.node->children()[2], bat.wings[0]);
    EXPECT_GT(bat.wings[0]->position().x(), 0);
}
