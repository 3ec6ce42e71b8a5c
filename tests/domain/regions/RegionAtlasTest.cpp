#include "RegionFixtures.h"

#include <gtest/gtest.h>

using namespace sitemere;
using regionfixtures::box;
using regionfixtures::square;

namespace {

QString idOrNone(const GeoRegion* region) {
    return region ? region->id : QStringLiteral("none");
}

} // namespace

TEST(RegionAtlas, SplitsRegionsByKindKeepingOrder) {
    const RegionAtlas atlas("1", {square("AA"), square("AA-1", GeoRegion::Kind::state), box("BB", 20, 20, 30, 30),
                                  square("AA-2", GeoRegion::Kind::state)});
    ASSERT_EQ(atlas.countries().size(), 2u);
    EXPECT_EQ(atlas.countries()[1].id, "BB");
    ASSERT_EQ(atlas.states().size(), 2u);
    EXPECT_EQ(atlas.states()[0].id, "AA-1");
    EXPECT_EQ(atlas.version(), "1");
}

TEST(RegionAtlas, ContainmentThenCoastalPass) {
    const RegionAtlas atlas("1", {square("AA")});
    struct Case {
        GeoPoint point;
        const char* country;
    };
    const Case cases[] = {
        {{5, 5}, "AA"},       {{5, 15}, "none"}, {{5, 10.05}, "AA"}, // about 5.5 km east of the edge
        {{5, 10.2}, "none"},                                         // about 22 km away, outside the widened box
        {{-0.1, 5}, "AA"},                                           // about 11 km south
        {{-0.11, 5}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idOrNone(atlas.country(c.point)), c.country) << c.point.latitude << ", " << c.point.longitude;
    EXPECT_EQ(atlas.state({5, 5}), nullptr);
}

TEST(RegionAtlas, FirstContainingRegionWinsAndNearestOutlineWinsAtTheCoast) {
    // Two overlapping countries: the earlier wins inside both. Outside both,
    // the nearer outline wins; on equal distances the earlier one.
    const RegionAtlas atlas("1", {box("AA", 0, 0, 10, 10), box("BB", 5, 0, 20, 10), box("CC", 12, 10.1, 20, 20)});
    EXPECT_EQ(idOrNone(atlas.country({5, 7})), "AA");
    EXPECT_EQ(idOrNone(atlas.country({5, 12})), "BB");
    EXPECT_EQ(idOrNone(atlas.country({10.05, 7})), "AA");  // 5.5 km from AA and BB alike
    EXPECT_EQ(idOrNone(atlas.country({10.07, 15})), "CC"); // 3.3 km from CC, 7.7 km from BB
}

TEST(RegionAtlas, EmptyAtlasFindsNothing) {
    const RegionAtlas atlas;
    EXPECT_EQ(atlas.country({5, 5}), nullptr);
    EXPECT_EQ(atlas.state({5, 5}), nullptr);
}
