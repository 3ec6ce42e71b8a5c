// The shipped gazetteer loads and finds well-known cities in the right
// country and first-level area.
#include "platform/geocode/Gazetteer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

using platform::geocode::City;
using platform::geocode::Gazetteer;

namespace {

// These paths are set up before main, and shipped() reads this one only when a test first calls
// it, so the order of initialisation holds.
const QString gazetteerPath = QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/gazetteer.json");
const QString regionsPath = QStringLiteral(WAYVISTA_SOURCE_DIR "/PlacesData/Sitemere_PlacesData.bundle/regions.json");

const Gazetteer& shipped() {
    // Parsed once and shared by the tests below, since the file holds more than 50000 cities.
    static const Gazetteer gazetteer = [] {
        QString error;
        auto loaded = Gazetteer::load(gazetteerPath, &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        // A failed load is already recorded above. The empty gazetteer lets the tests go on to
        // fail in their own checks instead of reading a missing value.
        return loaded.value_or(Gazetteer{});
    }();
    return gazetteer;
}

// One search as a user would type it, and the city that must come out on top. Coordinates are in
// degrees, south and west negative.
struct Expected {
    const char* query;
    const char* name;
    const char* country;
    const char* area; // "" to skip
    double latitude;
    double longitude;
};

class ShippedGazetteerFinds : public testing::TestWithParam<Expected> {};

TEST_P(ShippedGazetteerFinds, WellKnownCity) {
    const Expected& expected = GetParam();
    // Asks for up to five hits but checks only the first, so this is a test of ranking: "London"
    // must lead with the British city, while "London, Ontario" must lead with the Canadian one.
    const auto found = shipped().find(QString::fromUtf8(expected.query), 5);
    // Fatal because front() on an empty result is undefined.
    ASSERT_FALSE(found.empty()) << expected.query;
    const City& best = found.front();
    EXPECT_EQ(best.name, QString::fromUtf8(expected.name));
    EXPECT_EQ(best.countryCode, QString::fromLatin1(expected.country));
    // Tests the first character, which is the terminating zero when the area is "".
    if (*expected.area) {
        EXPECT_EQ(best.areaCode, QString::fromLatin1(expected.area));
    }
    // Allows for a different choice of city centre: 0.2 degrees of latitude is about 22 km, so New
    // York may lie between 40.51 and 40.91. In longitude the same figure covers less ground away
    // from the equator, about 14 km at London.
    EXPECT_NEAR(best.latitude, expected.latitude, 0.2);
    EXPECT_NEAR(best.longitude, expected.longitude, 0.2);
}

// Beyond plain names, the queries cover lower case (paris), a missing accent (zurich), a prefix
// (New York for New York City), qualifiers by area name and by short code, and a name with its own
// comma (Washington, D.C.).
INSTANTIATE_TEST_SUITE_P(Cities, ShippedGazetteerFinds,
                         testing::Values(Expected{"London", "London", "GB", "GB-ENG", 51.51, -0.13},
                                         Expected{"paris", "Paris", "FR", "FR-IDF", 48.85, 2.35},
                                         Expected{"New York", "New York City", "US", "US-NY", 40.71, -74.01},
                                         Expected{"Tokyo", "Tokyo", "JP", "JP-13", 35.69, 139.69},
                                         Expected{"Sydney", "Sydney", "AU", "AU-NSW", -33.87, 151.21},
                                         Expected{"zurich", "Zürich", "CH", "CH-ZH", 47.37, 8.55},
                                         Expected{"Edinburgh", "Edinburgh", "GB", "GB-SCT", 55.95, -3.19},
                                         Expected{"Key West", "Key West", "US", "US-FL", 24.56, -81.78},
                                         Expected{"London, Ontario", "London", "CA", "CA-ON", 42.98, -81.23},
                                         Expected{"Paris, TX", "Paris", "US", "US-TX", 33.66, -95.56},
                                         Expected{"Washington, D.C.", "Washington, D.C.", "US", "US-DC", 38.90, -77.04},
                                         // Towns on state lines keep the state GeoNames gives them.
                                         Expected{"St. Louis", "St. Louis", "US", "US-MO", 38.63, -90.20},
                                         Expected{"Columbus, GA", "Columbus", "US", "US-GA", 32.46, -84.99},
                                         Expected{"Bristol, VA", "Bristol", "US", "US-VA", 36.60, -82.19}));

TEST(ShippedGazetteer, NamesEveryCountryAndAreaItUses) {
    const Gazetteer& gazetteer = shipped();
    // Also keeps the loop below from passing without a single check when the gazetteer is empty.
    ASSERT_GT(gazetteer.cities().size(), 50000u);
    EXPECT_EQ(gazetteer.countryName("GB"), "United Kingdom");
    EXPECT_EQ(gazetteer.areaName("US-CA"), "California");
    for (const City& city : gazetteer.cities()) {
        // Fatal inside the loop, so one missing name stops the test at its first city instead of
        // repeating the failure for thousands of rows.
        ASSERT_FALSE(gazetteer.countryName(city.countryCode).isEmpty()) << city.countryCode.toStdString();
        // A city may have no area, but it must have a country with a name.
        if (!city.areaCode.isEmpty()) {
            ASSERT_FALSE(gazetteer.areaName(city.areaCode).isEmpty()) << city.areaCode.toStdString();
        }
    }
}

// Area codes are the ids of states in the region file, so both files agree.
TEST(ShippedGazetteer, AreaCodesAreStatesOfTheRegionFile) {
    // Reads the region file as plain JSON rather than through the atlas, so the comparison rests
    // on the ids as they are written.
    QFile file(regionsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<QString> stateIds;
    // Rows sit in the array "r"; those whose "k" is "s" are the states, and "i" is the id.
    // Unreadable JSON turns into an empty array here and raises no error.
    for (const QJsonValue row : QJsonDocument::fromJson(file.readAll()).object().value("r").toArray()) {
        if (row.toObject().value("k").toString() == "s")
            stateIds.insert(row.toObject().value("i").toString());
    }
    // Tells an unreadable or changed region file apart from a wrong area code, which would
    // otherwise be blamed on the first city.
    ASSERT_FALSE(stateIds.empty());
    for (const City& city : shipped().cities()) {
        if (!city.areaCode.isEmpty()) {
            // The check runs one way only: a state without a city in the gazetteer is fine.
            ASSERT_TRUE(stateIds.count(city.areaCode)) << city.areaCode.toStdString();
        }
    }
}

} // namespace
