/*
 * Checks the arithmetic on points of the globe, distances and the way to unit vectors and back,
 * then their JSON form, and last the table from country codes to continents. The expected figures
 * follow from a sphere with the mean Earth radius of 6371.0088 km.
 */
#include "domain/geo/GeoPoint.h"
#include "domain/geo/Continent.h"
#include "domain/support/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sitemere;

TEST(GeoPoint, DistancesMatchTheHaversineOnTheMeanRadius) {
    struct Case {
        GeoPoint a, b;
        double km;
    };
    // Half the circumference is π × 6371.0088 = 20015.114 km and one degree is a 180th of that,
    // 111.195 km. The last pair lies 2° apart across the antimeridian, not 358°.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},       {{0, 0}, {0, 180}, 20015.114},  {{0, 0}, {0, 1}, 111.195},
        {{0, 0}, {1, 0}, 111.195}, {{0, 179}, {0, -179}, 222.390},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.a.distanceKm(c.b), c.km, 0.001) << c.a.longitude << " → " << c.b.longitude;
}

TEST(GeoPoint, UnitVectorsFollowTheGlobeAxes) {
    // The axes are z towards 0, 0, x towards 90° east and y towards the north pole.
    const auto v0 = GeoPoint{0, 0}.unitVector();
    EXPECT_NEAR(v0[2], 1, 1e-12);
    const auto v90 = GeoPoint{0, 90}.unitVector();
    EXPECT_NEAR(v90[0], 1, 1e-12);
    EXPECT_NEAR((GeoPoint{90, 0}).unitVector()[1], 1, 1e-12);

    // The zero vector has no direction and gives 0, 0. A vector of length 2 shows that the input
    // need not be normalised.
    EXPECT_EQ(GeoPoint::fromUnitVector({0, 0, 0}), (GeoPoint{0, 0}));
    EXPECT_NEAR(GeoPoint::fromUnitVector({0, 2, 0}).latitude, 90, 1e-12);

    const GeoPoint p{-33.9, 151.2};
    const GeoPoint back = GeoPoint::fromUnitVector(p.unitVector());
    EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
}

TEST(GeoPoint, NonFiniteInputGivesNaNNotACrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal even to itself, so isnan has to do the check.
    EXPECT_TRUE(std::isnan(GeoPoint{nan, 0}.distanceKm({0, 0})));
    EXPECT_TRUE(std::isnan(GeoPoint::fromUnitVector({nan, 0, 1}).longitude));
}

TEST(GeoPoint, JsonNeedsBothNumbers) {
    // Longitude 190 is kept as it is, not wrapped to -170.
    const GeoPoint p = GeoPoint::fromJson(QJsonObject{{"latitude", 1.5}, {"longitude", 190}});
    EXPECT_EQ(p, (GeoPoint{1.5, 190}));
    EXPECT_EQ(GeoPoint::fromJson(p.toJson()), p);
    EXPECT_THROW(GeoPoint::fromJson(QJsonObject{{"latitude", 1}}), json::DecodeFailure);
    EXPECT_THROW(GeoPoint::fromJson(QJsonObject{{"latitude", "1"}, {"longitude", 2}}), json::DecodeFailure);
}

TEST(Continent, CountryTable) {
    // Codes match in either case but are not trimmed, and "UK" is no entry because the ISO code is
    // GB.
    EXPECT_EQ(continent::ofCountry("us"), Continent::northAmerica);
    EXPECT_EQ(continent::ofCountry("gb"), Continent::europe);
    EXPECT_EQ(continent::ofCountry("TR"), Continent::asia);
    EXPECT_EQ(continent::ofCountry("RU"), Continent::europe);
    EXPECT_EQ(continent::ofCountry("AQ"), Continent::antarctica);
    EXPECT_EQ(continent::ofCountry("TF"), Continent::antarctica);
    EXPECT_FALSE(continent::ofCountry(""));
    EXPECT_FALSE(continent::ofCountry(" US"));
    EXPECT_FALSE(continent::ofCountry("UK"));
    EXPECT_EQ(continent::allCases[1], Continent::antarctica);
    EXPECT_EQ(continent::title(Continent::northAmerica), "North America");
    EXPECT_EQ(continent::fromRawValue("southAmerica"), Continent::southAmerica);
    EXPECT_FALSE(continent::fromRawValue("Europe"));
}
