/*
 * Checks that the star ranges chosen for a camera leave out none it can see and stay within a set
 * share of the sky. A repeatable random sky goes into StarCells, which hands back an order of star
 * indices and, for a view-projection matrix and a margin, runs of positions in that order. The
 * main test turns those positions back into stars and compares them with a plain projection of
 * each star.
 */
#include <gtest/gtest.h>

#include "platform/gl/StarCells.h"

#include <algorithm>
#include <cmath>
#include <random>

using platform::gl::StarCells;
using platform::scene::Mat4;
using platform::scene::Star;
using platform::scene::Vec3;
using platform::scene::Vec4;

namespace {

// Three independent normal coordinates, scaled to length one, spread evenly over the sphere, so a
// share of the stars stands for a share of the sky. The fixed seed repeats the same sky on each
// run, so a failing star index can be found again.
std::vector<Star> uniformSky(int count) {
    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    std::vector<Star> stars;
    for (int i = 0; i < count; ++i) {
        Vec3 d(normal(random), normal(random), normal(random));
        stars.push_back({d.normalized(), 1.5f, Vec4(1, 1, 1, 1)});
    }
    return stars;
}

// A camera's rotation and projection looking from the origin along `forward`.
Mat4 skyView(const Vec3& forward, const Vec3& up, float fieldOfView, float aspect) {
    // Star directions are projected as points at distance one, which lies between the near plane
    // at 0.005 and the far one at 50. Up must not run along forward, so the view at the pole takes
    // -z as up.
    Mat4 view;
    view.lookAt(Vec3(), forward, up);
    Mat4 projection;
    projection.perspective(fieldOfView, aspect, 0.005f, 50);
    return projection * view;
}

// Which order positions the ranges cover.
std::vector<bool> drawn(const std::vector<StarCells::Range>& ranges, std::size_t total) {
    // Overlapping ranges mark a position just once here, so the caller checks separately that they
    // are apart.
    std::vector<bool> covered(total, false);
    for (const StarCells::Range& range : ranges)
        for (int k = range.first; k < range.first + range.count; ++k)
            covered[std::size_t(k)] = true;
    return covered;
}

} // namespace

TEST(StarCells, TheOrderHoldsEveryStarOnce) {
    const std::vector<Star> stars = uniformSky(5000);
    const StarCells cells(stars);
    std::vector<std::uint32_t> order = cells.order();
    std::sort(order.begin(), order.end());
    // Sorted, a full order reads 0, 1, 2 and so on: 0, 1, 1 would fail at index 2. The size check
    // catches stars missing from the end.
    for (std::uint32_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_EQ(order.size(), stars.size());
}

TEST(StarCells, EveryStarInViewOrAtItsEdgeIsDrawnAndFewOthersAre) {
    const std::vector<Star> stars = uniformSky(40000);
    const StarCells cells(stars);
    // The inverse of the order: if order()[0] is 7, positionOf[7] is 0. Ranges speak of positions,
    // the projection below of star indices.
    std::vector<std::size_t> positionOf(stars.size());
    for (std::size_t k = 0; k < cells.order().size(); ++k)
        positionOf[cells.order()[k]] = k;
    struct View {
        const char* name;
        Vec3 forward, up;
        float fieldOfView, aspect, margin;
        double mostDrawn; // share of the sky
    };
    const View views[] = {
        {"the globe's usual view", Vec3(0.3f, -0.2f, -1), Vec3(0, 1, 0), 32, 1.6f, 0.004f, 0.15},
        {"straight at a pole", Vec3(0, 1, 0), Vec3(0, 0, -1), 32, 1.6f, 0.004f, 0.15},
        {"at a corner of the patches' cube", Vec3(1, 1, 1), Vec3(0, 1, 0), 32, 1.6f, 0.004f, 0.15},
        {"tall and narrow, upside down", Vec3(-1, 0.1f, 0.2f), Vec3(0, -1, 0), 20, 0.5f, 0.01f, 0.1},
        {"wide", Vec3(0, 0, 1), Vec3(0, 1, 0), 120, 2.0f, 0.004f, 0.9},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        const Mat4 viewProjection = skyView(view.forward, view.up, view.fieldOfView, view.aspect);
        const std::vector<StarCells::Range> ranges = cells.visible(viewProjection, view.margin);
        const std::vector<bool> covered = drawn(ranges, stars.size());
        // The runs come in order, apart, and not empty.
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            EXPECT_GT(ranges[r].count, 0);
            if (r > 0) {
                // Touching runs must have been joined: after a run of 5 from 0, the next may start
                // at 6 but not at 5.
                EXPECT_GT(ranges[r].first, ranges[r - 1].first + ranges[r - 1].count);
            }
        }
        // Within the view, taken the margin wider on every side (its tangent
        // on the view plane, near enough at these small angles).
        const float reachX = view.margin * float(viewProjection(0, 0));
        const float reachY = view.margin * float(viewProjection(1, 1));
        int inView = 0;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const Vec4 clip = viewProjection * Vec4(stars[i].direction, 1);
            // Behind the camera w is negative, and dividing by it would mirror the star into the
            // picture.
            if (clip.w() <= 0)
                continue;
            const float x = clip.x() / clip.w(), y = clip.y() / clip.w();
            if (std::abs(x) <= 1 + reachX * 0.9f && std::abs(y) <= 1 + reachY * 0.9f) {
                ++inView;
                EXPECT_TRUE(covered[positionOf[i]]) << "star " << i << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(inView, 0);
        const auto drawnCount = std::count(covered.begin(), covered.end(), true);
        // Drawing the whole sky would pass the coverage check, so the share is capped: 0.15 allows
        // 6000 of the 40000 stars.
        EXPECT_LE(double(drawnCount) / double(stars.size()), view.mostDrawn);
        EXPECT_GE(drawnCount, inView);
    }
}

TEST(StarCells, NoStarsDrawNothing) {
    const StarCells cells(std::vector<Star>{});
    EXPECT_TRUE(cells.order().empty());
    EXPECT_TRUE(cells.visible(skyView(Vec3(0, 0, -1), Vec3(0, 1, 0), 32, 1.6f), 0.01f).empty());
}
