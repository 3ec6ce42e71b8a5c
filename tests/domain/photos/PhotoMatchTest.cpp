/*
 * Checks how photo positions are matched to places and tallied by region. Points without a usable
 * position are only counted as read; the others are grouped into cells of 0.001°, and each cell is
 * compared with the places from its first photo's position. Place hits carry a photo count, the
 * nearest distance and the earliest date. A null atlas leaves the regions out, and the optional
 * callback and stop token report progress and end a run early.
 */
#include "domain/photos/PhotoMatch.h"

#include "tests/domain/regions/RegionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sitemere;

namespace {

// Degrees of latitude per km on the great circle used for every distance.
constexpr double degreesPerKm = 1 / (6371.0088 * M_PI / 180);

Place makePlace(const QString& id, double lat, double lon, std::vector<PlaceKind> kinds = {PlaceKind::zoo},
                bool usNationalPark = false, bool wildlifePark = false) {
    Place place;
    place.id = id;
    place.name = id;
    place.latitude = lat;
    place.longitude = lon;
    place.kinds = std::move(kinds);
    place.isUSNationalPark = usNationalPark;
    place.isWildlifePark = wildlifePark;
    return place;
}

// The day is a count of days turned into seconds, so 120 becomes Date{10368000}. Left out, the
// photo is undated.
PhotoPoint photo(double lat, double lon, std::optional<double> day = std::nullopt) {
    return {lat, lon, day ? std::optional(Date{*day * 86400}) : std::nullopt};
}

std::vector<QString> placeIds(const PhotoMatch::Result& result) {
    std::vector<QString> ids;
    for (const auto& hit : result.places)
        ids.push_back(hit.place.id);
    return ids;
}

} // namespace

TEST(PhotoMatch, NoPointsGivesAnEmptyResultAndOneProgressCall) {
    std::vector<double> calls;
    // With nothing to do the callback gets 1.0 alone, without the 0 that starts a longer run.
    const auto result = PhotoMatch::match({}, {makePlace("z", 48, 11)}, nullptr, [&](double f) { calls.push_back(f); });
    EXPECT_TRUE(result.places.empty());
    EXPECT_EQ(result.photosRead, 0);
    EXPECT_EQ(result.photosWithLocation, 0);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(calls, std::vector<double>{1.0});
}

TEST(PhotoMatch, UnusablePointsAreOnlyRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Only the last point counts, which shows that the limits -90 and -180 are themselves valid.
    // 0, 0 is taken as no location, though its numbers are in range.
    const std::vector<PhotoPoint> points{photo(0, 0),    photo(91, 11),  photo(nan, 11),
                                         photo(48, 181), photo(48, inf), photo(-90, -180)};
    const auto result = PhotoMatch::match(points, {}, nullptr);
    EXPECT_EQ(result.photosRead, 6);
    EXPECT_EQ(result.photosWithLocation, 1);
}

TEST(PhotoMatch, RadiusDependsOnTheKindOfPlace) {
    struct Case {
        const char* what;
        Place place;
        double kmNorth;
        bool matches;
    };
    // Pairs of cases close in on a radius from both sides, for example 0.55 and 0.65 km for an
    // aquarium. A place that is aquarium and zoo gets the wider zoo radius, since 1.1 km would be
    // too far for an aquarium. The US park flag outweighs the venue kind: 24.9 km still matches.
    const Case cases[] = {
        {"zoo 1.0 km", makePlace("z", 48, 11), 1.000, true},
        {"zoo 1.3 km", makePlace("z", 48, 11), 1.3, false},
        {"aquarium 0.55 km", makePlace("a", 48, 11, {PlaceKind::aquarium}), 0.55, true},
        {"aquarium 0.65 km", makePlace("a", 48, 11, {PlaceKind::aquarium}), 0.65, false},
        {"aquarium and zoo 1.1 km", makePlace("a", 48, 11, {PlaceKind::aquarium, PlaceKind::zoo}), 1.1, true},
        {"venue 0.75 km", makePlace("v", 48, 11, {PlaceKind::venue}), 0.75, true},
        {"venue 0.85 km", makePlace("v", 48, 11, {PlaceKind::venue}), 0.85, false},
        {"wildlife park 2.9 km", makePlace("w", 48, 11, {PlaceKind::zoo}, false, true), 2.9, true},
        {"national park 11.9 km", makePlace("n", 48, 11, {PlaceKind::nationalPark}), 11.9, true},
        {"national park 12.1 km", makePlace("n", 48, 11, {PlaceKind::nationalPark}), 12.1, false},
        {"US national park 24.9 km", makePlace("u", 48, 11, {PlaceKind::venue}, true), 24.9, true},
        {"US national park 25.1 km", makePlace("u", 48, 11, {PlaceKind::venue}, true), 25.1, false},
    };
    for (const Case& c : cases) {
        // Photo and place share a meridian, so the offset in latitude is the full great-circle
        // distance.
        const auto result = PhotoMatch::match({photo(48 + c.kmNorth * degreesPerKm, 11)}, {c.place}, nullptr);
        EXPECT_EQ(result.places.size(), c.matches ? 1u : 0u) << c.what;
        // EXPECT_EQ does not end the test, so an empty result must be ruled out before its first
        // element is read.
        if (c.matches && !result.places.empty()) {
            EXPECT_NEAR(result.places[0].nearestKm, c.kmNorth, 1e-6) << c.what;
        }
    }
}

TEST(PhotoMatch, PhotosOfOneCellCountAtTheFirstPhotosPosition) {
    // Two photos 33 m apart in one 0.001° cell; the zoo is 1.18 km from the
    // first and 1.21 km from the second.
    const PhotoPoint first = photo(48.0101, 11);
    const PhotoPoint second = photo(48.0104, 11);
    const Place zoo = makePlace("z", 48.0101 - 1.18 * degreesPerKm, 11);

    // The cell is measured from 48.0101, 1.18 km away, so both photos count, even the one at 1.21
    // km.
    const auto result = PhotoMatch::match({first, second}, {zoo}, nullptr);
    ASSERT_EQ(result.places.size(), 1u);
    EXPECT_EQ(result.places[0].photoCount, 2);
    EXPECT_NEAR(result.places[0].nearestKm, 1.18, 1e-6);

    // In reverse order the cell is measured from 1.21 km, outside the zoo's radius, and both
    // photos are lost. The result therefore depends on the order of the input.
    EXPECT_TRUE(PhotoMatch::match({second, first}, {zoo}, nullptr).places.empty());
}

TEST(PhotoMatch, FirstSeenIsTheEarliestDate) {
    const Place zoo = makePlace("z", 48, 11);
    // Separate cells around the zoo: undated, 3 May, 1 May.
    const auto dated =
        PhotoMatch::match({photo(48.002, 11), photo(48.004, 11, 122), photo(47.996, 11, 120)}, {zoo}, nullptr);
    // The earliest photo comes last in the input, and the undated one before it must neither win
    // nor clear the date.
    ASSERT_EQ(dated.places.size(), 1u);
    EXPECT_EQ(dated.places[0].firstSeen, Date{120 * 86400.0});
    EXPECT_EQ(dated.places[0].photoCount, 3);

    const auto undated = PhotoMatch::match({photo(48.002, 11), photo(48.004, 11)}, {zoo}, nullptr);
    ASSERT_EQ(undated.places.size(), 1u);
    EXPECT_EQ(undated.places[0].firstSeen, std::nullopt);

    EXPECT_EQ(PhotoMatch::earliest(Date{5}, Date{3}), Date{3});
    // A missing date gives way to the one that is there.
    EXPECT_EQ(PhotoMatch::earliest(std::nullopt, Date{3}), Date{3});
}

TEST(PhotoMatch, MatchesAcrossTheAntimeridian) {
    // The points are 0.015° of longitude apart, about 1.64 km at latitude 10. That is too far for
    // a plain zoo, so the place needs the wider radius of a wildlife park.
    const Place park = makePlace("w", 10, 179.99, {PlaceKind::zoo}, false, true);
    const auto result = PhotoMatch::match({photo(10, -179.995)}, {park}, nullptr);
    ASSERT_EQ(result.places.size(), 1u);
    EXPECT_NEAR(result.places[0].nearestKm, distanceKm(10, 179.99, 10, -179.995), 1e-9);
}

TEST(PhotoMatch, ReportsProgressEvery256Cells) {
    std::vector<PhotoPoint> points;
    // Steps of 0.01° are ten cells wide, so each of the 600 photos gets a cell of its own.
    // Progress then comes at cells 0, 256 and 512, and once more at the end.
    for (int i = 0; i < 600; ++i)
        points.push_back(photo(10 + i * 0.01, 20));
    std::vector<double> calls;
    PhotoMatch::match(points, {}, nullptr, [&](double f) { calls.push_back(f); });
    EXPECT_EQ(calls, (std::vector<double>{0, 256.0 / 600, 512.0 / 600, 1.0}));
}

TEST(PhotoMatch, CancelledRunKeepsOnlyTheCounts) {
    std::stop_source source;
    // The stop is requested before the run starts, so the outcome doesn't depend on timing. Points
    // are still counted, but the zoo right at the first photo is not reported and the callback
    // stays silent.
    source.request_stop();
    int calls = 0;
    const auto result = PhotoMatch::match(
        {photo(48, 11), photo(0, 0)}, {makePlace("z", 48, 11)}, nullptr, [&](double) { ++calls; }, source.get_token());
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.places.empty());
    EXPECT_EQ(result.photosRead, 2);
    EXPECT_EQ(result.photosWithLocation, 1);
    EXPECT_EQ(calls, 0);
}

TEST(PhotoMatch, HitsSortByPhotoCountThenPlainName) {
    const std::vector<Place> places{makePlace("b", 10, 10), makePlace("Zed", 20, 10), makePlace("alpha", 30, 10)};
    std::vector<PhotoPoint> points;
    // Five photos for "b" put it first. "Zed" and "alpha" tie at three, and plain comparison puts
    // upper case before lower case. The farthest photo is 0.004° or 0.44 km off, well within a
    // zoo's radius.
    for (int i = 0; i < 5; ++i)
        points.push_back(photo(10 + i * 0.001, 10));
    for (int i = 0; i < 3; ++i) {
        points.push_back(photo(20 + i * 0.001, 10));
        points.push_back(photo(30 + i * 0.001, 10));
    }
    const auto result = PhotoMatch::match(points, places, nullptr);
    EXPECT_EQ(placeIds(result), (std::vector<QString>{"b", "Zed", "alpha"}));
}

TEST(PhotoMatch, TalliesCountriesAndStatesOfThePhotos) {
    const RegionAtlas atlas("1", {regionfixtures::square("AA"), regionfixtures::box("BB", 20, 0, 30, 10),
                                  regionfixtures::box("AA-1", 0, 0, 5, 10, GeoRegion::Kind::state)});
    // The first four photos count for AA, and the one at longitude 10.05 supplies its earliest
    // date, day 9. Only the first two lie in the state, which ends at longitude 5. The photo at
    // longitude 50 belongs to no country.
    const std::vector<PhotoPoint> points{photo(5, 2, 10),    photo(6, 3, 12), photo(5, 8),
                                         photo(5, 10.05, 9), photo(5, 25),    photo(5, 50)};
    const auto result = PhotoMatch::match(points, {}, &atlas);
    ASSERT_EQ(result.countries.size(), 2u);
    EXPECT_EQ(result.countries[0].region.id, "AA");
    EXPECT_EQ(result.countries[0].photoCount, 4);
    EXPECT_EQ(result.countries[0].firstSeen, Date{9 * 86400.0});
    EXPECT_EQ(result.countries[1].region.id, "BB");
    ASSERT_EQ(result.states.size(), 1u);
    EXPECT_EQ(result.states[0].photoCount, 2);
    EXPECT_EQ(result.states[0].region.country(), "AA");

    EXPECT_TRUE(PhotoMatch::match(points, {}, nullptr).countries.empty());
}

TEST(PhotoMatch, APhotoInACountryWithoutStatesCountsNoStateOfItsNeighbour) {
    // A small country beside a large one's state: a photo in the small one
    // lies within the neighbouring state's coastal margin, but not in it.
    const RegionAtlas atlas("1", {regionfixtures::box("FR", 6.0, 43.0, 7.40, 45.0),
                                  regionfixtures::box("MC", 7.40, 43.72, 7.44, 43.76),
                                  regionfixtures::box("FR-PAC", 6.0, 43.0, 7.40, 45.0, GeoRegion::Kind::state)});
    // Longitude 7.43 is 0.03° or about 2.4 km east of the state's edge and inside MC. The state
    // must not claim it, since its country is FR.
    const auto result = PhotoMatch::match({photo(43.74, 7.43)}, {}, &atlas);
    ASSERT_EQ(result.countries.size(), 1u);
    EXPECT_EQ(result.countries[0].region.id, "MC");
    EXPECT_TRUE(result.states.empty());
}
