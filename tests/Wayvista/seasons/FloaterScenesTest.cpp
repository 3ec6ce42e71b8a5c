/*
 * Checks the heart and lantern scenes by feeding them hand-made frames and reading back node
 * transforms, particle systems and materials. A frame carries the time, a camera, an animated flag
 * and an optional band; update() turns these into poses and into the visibility of the drift or
 * sparks. Stillness is tested by comparing poses from two different times, bands by stepping just
 * above and below a cutoff. Several tests update one scene repeatedly, so their later checks
 * depend on the frames before them.
 */
#include <gtest/gtest.h>

#include <set>

#include "Wayvista/seasons/FloaterScenes.h"
#include "Wayvista/seasons/SeasonalLayer.h"

using namespace wayvista;
using platform::scene::Mat4;
using platform::scene::Material;
using platform::scene::Node;

namespace {

// The plan says animated in each update below, even those that expect a still picture. Stillness
// there comes from the frame's own animated flag, so the scenes must go by the frame.
const sitemere::SeasonPlan plan{sitemere::Season::valentine, sitemere::SeasonMotion::animated, false};

// At distance 4.4 and aspect 1.4 the backdrop box sits 6 deep at scale 1,
// and half the view's height at its near face is 1.5054 node units.
SeasonFrame frameAt(double time, bool animated = true, std::optional<SeasonBand> band = std::nullopt) {
    // Distance and aspect are not set here, so the frame keeps the values SeasonFrame starts with;
    // the numbers in bandOfExtent hold for 4.4 and 1.4.
    SeasonFrame frame;
    frame.time = time;
    frame.camera.translate(0, 0, 4.4f);
    frame.animated = animated;
    frame.band = band;
    return frame;
}

// A band whose extent at the backdrop's near face is `extent` node units.
SeasonBand bandOfExtent(double extent) {
    // The product is the 1.5054 named above, so the whole view is 3.0108 units high there. An
    // extent of 2.56 becomes 2.56 / 3.0108 = 0.8503 of the view, giving the band 0.05 to 0.9003.
    const double halfHeight = 5.25 * 0.2867453857588079;
    return {0.05, 0.05 + extent / (2 * halfHeight)};
}

// Lists each floater's transform followed by those of its direct children, in a fixed order. Two
// lists are therefore equal only when no floater, and no child within its floater, has moved.
std::vector<Mat4> pose(const std::vector<Floater>& floaters) {
    std::vector<Mat4> transforms;
    for (const Floater& f : floaters) {
        transforms.push_back(f.node->transform());
        for (const auto& child : f.node->children())
            transforms.push_back(child->transform());
    }
    return transforms;
}

std::vector<int> frontOnes(const std::vector<Floater>& floaters) {
    std::vector<int> front;
    for (std::size_t i = 0; i < floaters.size(); ++i)
        if (floaters[i].front)
            front.push_back(int(i));
    return front;
}

} // namespace

TEST(ValentineScene, OnlyHearts4And9And14PassInFront) {
    ValentineScene scene;
    ASSERT_EQ(scene.hearts().size(), 15u);
    // With 15 hearts these are the indices that leave 4 when divided by 5.
    EXPECT_EQ(frontOnes(scene.hearts()), (std::vector<int>{4, 9, 14}));
    for (const Floater& heart : scene.hearts()) {
        // Front hearts keep to a narrower range, 0.095 up to 0.125, than the 0.07 up to 0.13 of
        // the rest. The upper ends are exclusive.
        EXPECT_GE(heart.size, heart.front ? 0.095 : 0.07);
        EXPECT_LT(heart.size, heart.front ? 0.125 : 0.13);
    }
    EXPECT_EQ(scene.cameraRoot()->name, QStringLiteral("valentine.camera"));
}

TEST(ValentineScene, TheFirstUpdateSetsTheMotionAndStillMotionHoldsOnePicture) {
    // Two separate scenes are used so that each motion is tested as the very first update, with no
    // earlier frame to have set it.
    ValentineScene still;
    still.update(frameAt(3, false), plan);
    EXPECT_TRUE(still.drift().node()->hidden);
    EXPECT_EQ(still.drift().system()->birthRate, 0);
    const auto picture = pose(still.hearts());
    still.update(frameAt(40, false), plan);
    EXPECT_EQ(pose(still.hearts()), picture);
    // Time jumped from 3 to 40 between the updates; with a birth rate of 0 that gap must not fill
    // the hidden system with particles.
    EXPECT_TRUE(still.drift().system()->particles().empty());

    ValentineScene moving;
    moving.update(frameAt(3, true), plan);
    EXPECT_FALSE(moving.drift().node()->hidden);
    EXPECT_EQ(moving.drift().system()->birthRate, 7);
    const auto first = pose(moving.hearts());
    moving.update(frameAt(4, true), plan);
    EXPECT_NE(pose(moving.hearts()), first);
}

TEST(ValentineScene, ABandTooThinHidesTheDriftAndWithoutOneItShowsAgain) {
    ValentineScene scene;
    scene.update(frameAt(1, true, bandOfExtent(2.56)), plan);
    EXPECT_FALSE(scene.drift().node()->hidden);
    // The box is 2.25 lower than the band's extent: 2.56 leaves 0.31 and still shows, while 2.54
    // below would leave 0.29 and hides the drift.
    EXPECT_NEAR(scene.drift().system()->emitterShape.size.y(), 2.56 - 2.25, 1e-3);
    scene.update(frameAt(2, true, bandOfExtent(2.54)), plan);
    EXPECT_TRUE(scene.drift().node()->hidden);
    // No band while moving: the drift is back, over the whole view.
    scene.update(frameAt(3, true), plan);
    EXPECT_FALSE(scene.drift().node()->hidden);
    EXPECT_FLOAT_EQ(scene.drift().system()->emitterShape.size.y(), 6);
    EXPECT_FLOAT_EQ(scene.drift().node()->position().z(), -6);

    // A band within 0.01 of the box's height keeps the box as it is.
    scene.update(frameAt(4, true, bandOfExtent(3)), plan);
    // An extent of 3 gives a height of 0.75 and 3.005 would give 0.755. That change of 0.005 is
    // under the limit, so the second height must be exactly the first, not merely close.
    const float height = scene.drift().system()->emitterShape.size.y();
    scene.update(frameAt(5, true, bandOfExtent(3.005)), plan);
    EXPECT_EQ(scene.drift().system()->emitterShape.size.y(), height);
}

TEST(LunarNewYearScene, Lanterns3And7PassInFrontAtSize011) {
    LunarNewYearScene scene;
    ASSERT_EQ(scene.lanterns().size(), 11u);
    EXPECT_EQ(frontOnes(scene.lanterns()), (std::vector<int>{3, 7}));
    EXPECT_DOUBLE_EQ(scene.lanterns()[3].size, 0.11);
    EXPECT_DOUBLE_EQ(scene.lanterns()[7].size, 0.11);
    // Each lantern is one clone of one flattened model, plus its glow.
    const auto& first = scene.lanterns()[0].node->children();
    const auto& second = scene.lanterns()[1].node->children();
    ASSERT_EQ(first.size(), 2u);
    // Comparing the pointers shows that the lanterns share one geometry. The glow is the last
    // child, which the flicker test relies on.
    EXPECT_EQ(first.front()->geometry, second.front()->geometry);
    EXPECT_TRUE(first.back()->hasBillboard());
}

TEST(LunarNewYearScene, EachLanternFlickersOnItsOwn) {
    LunarNewYearScene scene;
    scene.update(frameAt(2.5, true), plan);
    // Distinct material pointers matter because a shared glow material would give the lanterns one
    // common brightness. The levels need only more than 5 different values, since two lanterns may
    // happen to match.
    std::set<Material*> materials;
    std::set<float> levels;
    for (const Floater& lantern : scene.lanterns()) {
        const auto material = lantern.node->children().back()->geometry->firstMaterial();
        materials.insert(material.get());
        levels.insert(material->diffuse.intensity);
    }
    EXPECT_EQ(materials.size(), scene.lanterns().size());
    EXPECT_GT(levels.size(), 5u);

    // The same scene now goes from moving to still: the glows must settle at 0.48 rather than stay
    // at their last flicker, and the pose must no longer depend on the time.
    scene.update(frameAt(3, false), plan);
    for (const Floater& lantern : scene.lanterns())
        EXPECT_FLOAT_EQ(lantern.node->children().back()->geometry->firstMaterial()->diffuse.intensity, 0.48f);
    const auto picture = pose(scene.lanterns());
    scene.update(frameAt(9, false), plan);
    EXPECT_EQ(pose(scene.lanterns()), picture);
    EXPECT_TRUE(scene.sparks().node()->hidden);
}

TEST(LunarNewYearScene, TheSparksNeedABandOfAtLeast186) {
    LunarNewYearScene scene;
    // The two extents lie 0.01 either side of 1.86. The last update has no band at all, which
    // counts as room enough and brings the sparks back.
    scene.update(frameAt(1, true, bandOfExtent(1.87)), plan);
    EXPECT_FALSE(scene.sparks().node()->hidden);
    scene.update(frameAt(2, true, bandOfExtent(1.85)), plan);
    EXPECT_TRUE(scene.sparks().node()->hidden);
    scene.update(frameAt(3, true), plan);
    EXPECT_FALSE(scene.sparks().node()->hidden);
}

TEST(FloaterScenes, TheLayerMakesThemForTheirSeasons) {
    SeasonalLayer layer;
    layer.apply(sitemere::SeasonPlan{sitemere::Season::valentine, sitemere::SeasonMotion::animated, false});
    // The cast gives null for a missing scene as well as for one of another type. The scene is
    // asked for again after the second apply, because a new season brings another scene.
    EXPECT_TRUE(dynamic_cast<ValentineScene*>(layer.scene()));
    layer.apply(sitemere::SeasonPlan{sitemere::Season::lunarNewYear, sitemere::SeasonMotion::still, false});
    EXPECT_TRUE(dynamic_cast<LunarNewYearScene*>(layer.scene()));
}
