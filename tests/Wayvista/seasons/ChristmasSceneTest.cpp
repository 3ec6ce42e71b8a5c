#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Wayvista/seasons/ChristmasScene.h"
#include "Wayvista/seasons/ModelPieces.h"
#include "Wayvista/seasons/SeasonalLayer.h"

using namespace wayvista;
using platform::scene::Mat4;
using platform::scene::Node;
using platform::scene::Vec3;
using sitemere::Season;
using sitemere::SeasonMotion;
using sitemere::SeasonPlan;

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// A camera on +z at the distance, looking at the globe's centre.
SeasonFrame frameAt(double time, bool animated = true, double distance = 4.4, double aspect = 1.4) {
    SeasonFrame frame;
    frame.time = time;
    frame.camera.translate(0, 0, float(distance));
    frame.distance = distance;
    frame.aspect = aspect;
    frame.date = sitemere::Date::fromUnixSeconds(1'766'000'000);
    frame.animated = animated;
    return frame;
}

const SeasonPlan ordinary{Season::christmas, SeasonMotion::animated, false};
const SeasonPlan eve{Season::christmas, SeasonMotion::animated, true};

bool finite(const Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.constData()[i]))
            return false;
    return true;
}

float teamScale(ChristmasScene& scene) {
    return scene.sleigh()->team->transform().column(0).toVector3D().length();
}

} // namespace

TEST(ChristmasModels, TheReindeerRootHoldsItsBodyThenFourHingesAndTheHoovesHangAtMinus035) {
    const auto reindeer = ChristmasScene::makeReindeer();
    const auto& children = reindeer.node->children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_TRUE(children[0]->geometry); // the merged body
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(children[i + 1], reindeer.legs[i]) << i;
        ASSERT_EQ(reindeer.legs[i]->children().size(), 1u);
        // With the hinge at 0 the leg hangs straight down: its lowest point is
        // the bottom of the hoof, a flattened sphere of radius 0.027 × 0.8.
        const Node& leg = *reindeer.legs[i]->children().front();
        float lowest = 0;
        for (const Vec3& p : leg.geometry->mesh().positions)
            lowest = std::min(lowest, (reindeer.legs[i]->transform() * leg.transform()).map(p).y());
        EXPECT_NEAR(lowest + 0.027f * 0.8f, -0.35f, 1e-4f) << i;
    }
    EXPECT_LT(reindeer.legs[0]->position().z(), 0); // the front legs lead
    EXPECT_GT(reindeer.legs[2]->position().z(), 0);
}

TEST(ChristmasModels, TheSleighIsOneDrawWithSantaAboard) {
    ChristmasScene scene;
    const Node& sleigh = *scene.model()->children().front();
    ASSERT_TRUE(sleigh.geometry);
    EXPECT_TRUE(sleigh.children().empty());
    EXPECT_GT(sleigh.geometry->mesh().triangleCount(), 1000u);
    // Santa's materials and the sleigh's: one element per material.
    EXPECT_GE(sleigh.geometry->materials().size(), 15u);
    EXPECT_EQ(scene.deer().size(), 4u);
    EXPECT_EQ(scene.reins().size(), 4u);
}

TEST(ChristmasModels, RoundPiecesGetTheSidesTheirSizeOnScreenShowsAndNoMore) {
    // Within 0.004 of a unit of the true circle, a quarter point where the
    // team is drawn; one side fewer would stray further.
    for (const double radius : {0.01, 0.03, 0.085, 0.12, 0.2, 0.5}) {
        const int sides = pieces::roundSides(radius);
        const auto stray = [radius](int n) { return radius * (1 - std::cos(std::numbers::pi / n)); };
        EXPECT_LE(stray(sides), 0.004 + 1e-12) << radius;
        if (sides > 6) {
            EXPECT_GT(stray(sides - 1), 0.004) << radius;
        }
    }
    // Every triangle is set up in every frame the team is drawn in.
    ChristmasScene scene;
    std::size_t triangles = 0;
    scene.model()->enumerateHierarchy([&triangles](Node& node) {
        if (node.geometry)
            triangles += node.geometry->mesh().triangleCount();
        return true;
    });
    EXPECT_LT(triangles, 20'000u);
}

TEST(ChristmasScene, TheTeamScaleFollowsTheZoomAndTheViewShape) {
    struct Case {
        double distance, aspect;
        float k;
    };
    for (const Case& c : {Case{1.08, 1.4, 0.00336f}, Case{1.08, 0.7, 0.0032f}, Case{4.6, 1.4, 0.1512f},
                          Case{6.5, 1.4, 0.1512f}, Case{4.6, 0.7, 0.144f}, Case{6.5, 0.5, 0.144f}}) {
        ChristmasScene scene;
        scene.update(frameAt(1, true, c.distance, c.aspect), ordinary);
        EXPECT_NEAR(teamScale(scene), c.k, 1e-6f) << c.distance << " " << c.aspect;
        EXPECT_NEAR(scene.trail()->particleSize, 0.12f * c.k, 1e-7f);
    }
}

TEST(ChristmasScene, ARollTurnsOnceInNineTenthsOfASecondWithEasing) {
    ChristmasScene scene;
    scene.update(frameAt(10), ordinary);
    scene.sleigh()->rollStart = 10.0;
    scene.update(frameAt(10.225), ordinary);
    EXPECT_NEAR(scene.roll()->eulerAngles().z(), twoPi * 0.125, 1e-4);
    scene.update(frameAt(10.45), ordinary);
    // Half a turn: the team upside down.
    EXPECT_NEAR(std::abs(scene.roll()->eulerAngles().z()), std::numbers::pi, 1e-3);
    scene.update(frameAt(10.9), ordinary);
    EXPECT_FALSE(scene.sleigh()->rollStart);
    EXPECT_NEAR(scene.roll()->eulerAngles().length(), 0, 1e-6);
}

TEST(ChristmasScene, StillMotionEndsARollAtOnceWithTheTeamUpright) {
    ChristmasScene scene;
    scene.update(frameAt(10), ordinary);
    scene.sleigh()->rollStart = 10.0;
    scene.update(frameAt(10.3), ordinary);
    EXPECT_GT(std::abs(scene.roll()->eulerAngles().z()), 0.1);
    scene.update(frameAt(10.4, false), ordinary);
    EXPECT_FALSE(scene.sleigh()->rollStart);
    EXPECT_NEAR(scene.roll()->eulerAngles().length(), 0, 1e-6);
}

TEST(ChristmasScene, TheFirstUpdateAppliesTheMotion) {
    ChristmasScene still;
    still.trail()->advance(1, Mat4()); // some glitter already shed
    ASSERT_FALSE(still.trail()->particles().empty());
    still.sleigh()->rollStart = 0.5;
    still.update(frameAt(1, false), ordinary);
    EXPECT_EQ(still.sleigh()->lastMotionAnimated, false);
    EXPECT_TRUE(still.trailNode()->hidden);
    EXPECT_TRUE(still.snowNode()->hidden);
    EXPECT_EQ(still.trail()->birthRate, 0);
    EXPECT_EQ(still.snow()->birthRate, 0);
    EXPECT_TRUE(still.trail()->particles().empty());
    EXPECT_FALSE(still.sleigh()->rollStart);

    ChristmasScene animated;
    animated.update(frameAt(1, true), ordinary);
    EXPECT_EQ(animated.sleigh()->lastMotionAnimated, true);
    EXPECT_FALSE(animated.trailNode()->hidden);
    EXPECT_FALSE(animated.snowNode()->hidden);
    EXPECT_EQ(animated.trail()->birthRate, 70);
    EXPECT_EQ(animated.snow()->birthRate, 26);
}

TEST(ChristmasScene, StillMotionHoldsOnePose) {
    ChristmasScene scene;
    scene.update(frameAt(3, false), ordinary);
    const Mat4 team = scene.sleigh()->team->transform();
    const Vec3 firstLeg = scene.deer()[0].legs[0]->eulerAngles();
    scene.update(frameAt(47, false), ordinary);
    EXPECT_EQ(scene.sleigh()->team->transform(), team);
    EXPECT_EQ(scene.deer()[0].legs[0]->eulerAngles(), firstLeg);
    // The pose is mid-gallop for g = 0.6, and the lantern glow holds at 0.9.
    EXPECT_NEAR(firstLeg.x(), 0.38f * std::sin(0.6f) + 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(scene.lanternGlow()->geometry->firstMaterial()->diffuse.intensity, 0.9f);
    EXPECT_EQ(scene.deer()[0].node->position(), scene.deer()[0].base);
}

TEST(ChristmasScene, TheOrdinaryPathPassesInFrontLowAndBehindHigh) {
    ChristmasScene scene;
    // A quarter turn in, the team is at sin θ = -1: in front of the globe
    // and below its centre; three quarters in, behind and above.
    scene.update(frameAt(34.0 / 4), ordinary);
    const Vec3 front = scene.sleigh()->team->position();
    scene.update(frameAt(34.0 * 3 / 4), ordinary);
    const Vec3 back = scene.sleigh()->team->position();
    EXPECT_GT(front.z(), 0);
    EXPECT_LT(front.y(), 0);
    EXPECT_LT(back.z(), 0);
    EXPECT_GT(back.y(), 0);
    // At the start, on the right side just outside the globe's outline.
    scene.update(frameAt(0), ordinary);
    EXPECT_GT(scene.sleigh()->team->position().x(), 1.04f);
}

TEST(ChristmasScene, OnChristmasEveTheTeamLoopsOverMidnightAndTheDateLineIsSeamless) {
    const double altitude = 0.1;
    for (double t : {0.0, 4.0, 31.0, 77.0}) {
        const Vec3 east = ChristmasScene::evePosition(t, 180, altitude);
        const Vec3 west = ChristmasScene::evePosition(t, -180, altitude);
        EXPECT_LT((east - west).length(), 1e-5f) << t;
        EXPECT_NEAR(east.length(), 1 + altitude, 1e-5);
    }
    // The loop starts east of the midnight point.
    const Vec3 start = ChristmasScene::evePosition(0, 0, altitude);
    EXPECT_GT(start.x(), 0.15f);

    ChristmasScene scene;
    scene.update(frameAt(5), eve);
    EXPECT_NEAR(scene.sleigh()->team->position().length(), 1 + 0.17, 1e-4); // α = 0.05 × 3.4
}

TEST(ChristmasScene, TheTeamsAxesStayFiniteWhenItTravelsStraightOut) {
    // Travelling radially along the camera's up: neither the screen's up nor
    // the outward direction gives an up across the travel.
    const auto axes = ChristmasScene::teamFrame({0, 1, 0}, {0, 2, 0}, {0, 1, 0});
    for (const Vec3& v : {axes.right, axes.up, axes.forward}) {
        EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));
        EXPECT_NEAR(v.length(), 1, 1e-5);
    }
    EXPECT_NEAR(Vec3::dotProduct(axes.up, axes.forward), 0, 1e-5);
    // No travel at all still gives a frame.
    const auto still = ChristmasScene::teamFrame({0, 0, 0}, {0, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(still.up.length(), 1, 1e-5);

    ChristmasScene scene;
    scene.update(frameAt(0), ordinary);
    EXPECT_TRUE(finite(scene.sleigh()->team->transform()));
}

TEST(ChristmasScene, TheReinsFollowTheBobbingReindeer) {
    ChristmasScene scene;
    std::vector<std::uint64_t> meshRevisions;
    for (const double time : {0.37, 0.52}) {
        scene.update(frameAt(time), ordinary);
        for (const auto& rein : scene.reins()) {
            const Vec3 end = scene.deer()[std::size_t(rein.deer)].node->position() + rein.deerPoint;
            // The far end of the drawn cylinder, wherever its length comes from.
            const Vec3 tip = rein.node->transform().map(Vec3(0, rein.node->geometry->cylinderHeight() / 2, 0));
            EXPECT_LT((tip - end).length(), 1e-4f) << "at " << time;
            meshRevisions.push_back(rein.node->geometry->revision());
        }
    }
    // The reins stretch without a new mesh to upload on every tick.
    const auto half = std::ptrdiff_t(meshRevisions.size() / 2);
    EXPECT_TRUE(std::equal(meshRevisions.begin(), meshRevisions.begin() + half, meshRevisions.begin() + half));
}

TEST(ChristmasScene, TheLayerMakesItForChristmasAndAClickRollsIt) {
    SeasonalLayer layer;
    layer.apply(ordinary);
    auto* scene = dynamic_cast<ChristmasScene*>(layer.scene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(layer.root()->children().front()->name, QStringLiteral("christmas"));
    EXPECT_EQ(layer.cameraRoot()->children().front()->name, QStringLiteral("christmas.camera"));
    layer.feed(100, sitemere::Date::fromUnixSeconds(1'766'000'000), frameAt(0).camera, 4.4, 1.4, std::nullopt);
    ASSERT_TRUE(layer.tap(sitemere::Date::fromUnixSeconds(1'766'000'000), 100.5));
    EXPECT_EQ(scene->sleigh()->rollStart, 0.5);
    const auto target = layer.tapTarget();
    ASSERT_TRUE(target);
    EXPECT_NEAR(target->radius, 1.65f * teamScale(*scene), 1e-6f);
}
