#include "domain/bucket/BucketList.h"
#include "domain/bucket/CheckIn.h"
#include "domain/places/PlaceCatalog.h"

#include "tests/domain/places/PlaceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sitemere;
using namespace derived_test;

namespace {

QStringList idsOf(const std::vector<BucketList::Entry>& entries) {
    QStringList ids;
    for (const auto& entry : entries)
        ids << entry.place.id;
    return ids;
}

QStringList idsOf(const std::vector<CheckIn::Candidate>& candidates) {
    QStringList ids;
    for (const auto& candidate : candidates)
        ids << candidate.place.id;
    return ids;
}

// A point the given number of kilometres due north of (0, 0).
double northKm(double km) {
    return km / (GeoPoint::earthRadiusKm * M_PI / 180.0);
}

TEST(BucketListTest, WithoutHomeByNameWithDigitsByValue) {
    const std::vector<Place> places = {makePlace("Zoo 10", 0, 0, {}), makePlace("zoo 9", 0, 0, {}),
                                       makePlace("Aquarium", 0, 0, {})};
    const auto sorted = BucketList::sorted(places, std::nullopt);
    EXPECT_EQ(idsOf(sorted), (QStringList{"Aquarium", "zoo 9", "Zoo 10"}));
    for (const auto& entry : sorted)
        EXPECT_FALSE(entry.km);
    EXPECT_TRUE(BucketList::sorted({}, GeoPoint{}).empty());
}

TEST(BucketListTest, WithHomeNearestFirstThenByName) {
    const std::vector<Place> places = {
        makePlace("Far", 10, 0, {}),   makePlace("B same", 1, 0, {}), makePlace("Lost", NAN, 0, {}),
        makePlace("A same", 1, 0, {}), makePlace("Near", 0.5, 0, {}),
    };
    const auto sorted = BucketList::sorted(places, GeoPoint{0, 0});
    EXPECT_EQ(idsOf(sorted), (QStringList{"Near", "A same", "B same", "Far", "Lost"}));
    ASSERT_TRUE(sorted[0].km);
    EXPECT_NEAR(*sorted[0].km, 55.6, 0.1);
}

TEST(CheckInTest, RadiusByKindWithParksFirst) {
    EXPECT_EQ(CheckIn::radiusKm(makePlace("p", 0, 0, {PlaceKind::venue, PlaceKind::nationalPark})), 40);
    EXPECT_EQ(CheckIn::radiusKm(makePlace("v", 0, 0, {PlaceKind::venue, PlaceKind::zoo})), 1);
    EXPECT_EQ(CheckIn::radiusKm(makePlace("z", 0, 0, {PlaceKind::zoo})), 1.5);
    EXPECT_EQ(CheckIn::radiusKm(makePlace("none", 0, 0, {})), 1.5);
}

TEST(CheckInTest, CandidatesWithinRadiusPlusAccuracyNearestFirst) {
    const PlaceCatalog catalog(
        {
            makePlace("park-39km", northKm(39), 0, {PlaceKind::nationalPark}),
            makePlace("venue-1.2km", northKm(1.2), 0, {PlaceKind::venue}),
            makePlace("zoo-1.4km-a", northKm(1.4), 0, {PlaceKind::zoo}),
            makePlace("zoo-1.4km-b", northKm(1.4), 0, {PlaceKind::zoo}),
            makePlace("aquarium-1.7km", northKm(1.7), 0, {PlaceKind::aquarium}),
            makePlace("venue-here", 0, 0, {PlaceKind::venue}),
            makePlace("far-away", 0.6, 0, {PlaceKind::nationalPark}),
            makePlace("not-a-number", NAN, 0, {PlaceKind::zoo}),
        },
        "test", "");
    struct Case {
        double accuracyKm;
        int limit;
        QStringList expected;
    };
    const Case cases[] = {
        {0.1, 8, {"venue-here", "zoo-1.4km-a", "zoo-1.4km-b", "park-39km"}},
        {0.5, 8, {"venue-here", "venue-1.2km", "zoo-1.4km-a", "zoo-1.4km-b", "aquarium-1.7km", "park-39km"}},
        {0.5, 2, {"venue-here", "venue-1.2km"}},
        {0.5, 0, {}},
        {0.5, -3, {}},
        {-0.2, 8, {"venue-here", "park-39km"}}, // a negative accuracy narrows every radius
        {30, 8, {"venue-here", "venue-1.2km", "zoo-1.4km-a", "zoo-1.4km-b", "aquarium-1.7km", "park-39km", "far-away"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(CheckIn::candidates(GeoPoint{0, 0}, c.accuracyKm, catalog, c.limit)), c.expected)
            << c.accuracyKm << " km, limit " << c.limit;

    const auto nearest = CheckIn::candidates(GeoPoint{0, 0}, 0.5, catalog, 8);
    EXPECT_NEAR(nearest.back().km, 39, 1e-9);
    EXPECT_TRUE(CheckIn::candidates(GeoPoint{NAN, 0}, 0.5, catalog, 8).empty());
}

} // namespace
