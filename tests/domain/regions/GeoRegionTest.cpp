/*
 * Checks the geometry of a single region: its boxes, containment, the distance to its outline and
 * the country part of its id. Vertices are written as longitude, latitude, while a GeoPoint takes
 * latitude first, so literals swap their order between the two. Squares of 10 degrees from the
 * fixtures serve the later tests.
 */
#include "RegionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sitemere;
using regionfixtures::square;

TEST(GeoRegion, BoundsCoverEveryRingAndEmptyRingsGetAnEmptyBox) {
    const GeoRegion region("AA", "A", GeoRegion::Kind::country, {{{1, 2}, {-3, 5}, {4, -6}}, {}});
    // The box reads least x, least y, greatest x, greatest y: x takes 1, -3, 4 and y takes 2, 5,
    // -6. The empty ring must not widen it.
    EXPECT_EQ(region.bounds, (GeoRegion::Box{-3, -6, 4, 5}));
    ASSERT_EQ(region.ringBounds.size(), 2u);
    EXPECT_EQ(region.ringBounds[1], GeoRegion::emptyBox());

    const GeoRegion empty("BB", "B", GeoRegion::Kind::country, {});
    EXPECT_EQ(empty.bounds, GeoRegion::emptyBox());
    EXPECT_FALSE(empty.contains({0, 0}));
    EXPECT_EQ(empty.edgeDistanceKm({0, 0}, 12), std::numeric_limits<double>::infinity());
}

TEST(GeoRegion, EvenOddContainment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool withHole;
        GeoPoint point;
        bool inside;
    };
    // A ray from (5, 5) crosses the outer ring once, which means inside; with the hole it crosses
    // two outlines, which means outside.
    const Case cases[] = {
        {false, {5, 5}, true},    {false, {5, 15}, false}, {false, {nan, 5}, false},
        {false, {5, nan}, false}, {true, {5, 5}, false},   {true, {2, 2}, true},
    };
    for (const Case& c : cases) {
        const GeoRegion region = square("AA", GeoRegion::Kind::country, c.withHole);
        EXPECT_EQ(region.contains(c.point), c.inside)
            << c.point.latitude << ", " << c.point.longitude << " hole " << c.withHole;
    }
}

TEST(GeoRegion, EdgeDistanceMeasuresOnlyRingsNearThePoint) {
    const GeoRegion region = square("AA");
    // The north or south edge is nearest: 5 degrees of longitude here would be 5 * 111.32 *
    // cos(5°), about 554.5 km. The 12 km margin limits which rings are measured, not the distance
    // returned.
    EXPECT_NEAR(region.edgeDistanceKm({5, 5}, 12), 552.85, 0.01);
    EXPECT_NEAR(region.edgeDistanceKm({5, 10.05}, 12), 0.05 * 111.32 * std::cos(5 * M_PI / 180), 1e-9);
    EXPECT_EQ(region.edgeDistanceKm({50, 50}, 12), std::numeric_limits<double>::infinity());
}

TEST(GeoRegion, CountryOfAStateIsItsIdUpToTheFirstDash) {
    EXPECT_EQ(square("US-CA", GeoRegion::Kind::state).country(), "US");
    EXPECT_EQ(square("GB-ENG-X", GeoRegion::Kind::state).country(), "GB");
    EXPECT_EQ(square("XX", GeoRegion::Kind::state).country(), "XX");
    EXPECT_EQ(square("FR", GeoRegion::Kind::country).country(), "FR");
}

TEST(GeoRegion, KindRawStrings) {
    EXPECT_EQ(rawValue(GeoRegion::Kind::country), "c");
    EXPECT_EQ(rawValue(GeoRegion::Kind::state), "s");
    EXPECT_EQ(geoRegionKind("s"), GeoRegion::Kind::state);
    EXPECT_EQ(geoRegionKind("c"), GeoRegion::Kind::country);
    EXPECT_EQ(geoRegionKind("S"), std::nullopt);
}
