/*
 * Tests single ports first, then the catalog built from them. A port comes from JSON, where bad
 * input throws a failure that carries the path of the key, or from custom, which answers a bad
 * position with an empty optional. The catalog reads a whole port file through fromData, whose
 * result holds either a catalog or an error, so the tests assert ok() before they dereference it.
 * Later tests build small catalogs straight from a port list, and the order of that list decides
 * id lookup, search order and ties in nearest.
 */
#include "PortFixtures.h"

#include "domain/cruises/PortCatalog.h"
#include "domain/support/Json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitemere;
using cruisetest::ids;
using cruisetest::port;

// A null region reads as an empty string and the unknown key is ignored. On writing, empty fields
// are left out and the keys come out in alphabetical order, so the text differs from the input
// although the port is equal.
TEST(CruisePort, JsonOmitsEmptyCountryAndRegion) {
    const CruisePort read = CruisePort::fromJson(
        json::parse(R"({"id":"p1","name":"Bergen","region":null,"latitude":60.39,"longitude":5.32,"extra":1})"),
        "port");
    EXPECT_EQ(read, port("p1", 60.39, 5.32, "Bergen"));
    EXPECT_EQ(json::encode(read.toJson()), R"({"id":"p1","latitude":60.39,"longitude":5.32,"name":"Bergen"})");

    const CruisePort full = port("p2", -33.86, 151.2, "Sydney", "AU", "Oceania");
    EXPECT_EQ(CruisePort::fromJson(full.toJson(), {}), full);
}

// The second argument of fromJson is the prefix of the failure's path: "p" and the key latitude
// give "p.latitude". A number in quotes is refused rather than converted, and a missing name fails
// just as a missing coordinate does.
TEST(CruisePort, JsonRefusesPositionsOffTheEarth) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id":"a","name":"A","latitude":90.5,"longitude":0})", "p.latitude"},
        {R"({"id":"a","name":"A","latitude":0,"longitude":-180.01})", "p.longitude"},
        {R"({"id":"a","name":"A","latitude":"1","longitude":0})", "p.latitude"},
        {R"({"id":"a","name":"A","longitude":0})", "p.latitude"},
        {R"({"id":"a","latitude":0,"longitude":0})", "p.name"},
    };
    for (const auto& [text, path] : cases) {
        try {
            CruisePort::fromJson(json::parse(text), "p");
            // Reached when fromJson accepts the text, which must not happen for these cases.
            ADD_FAILURE() << text;
        } catch (const json::DecodeFailure& failure) {
            EXPECT_EQ(failure.error().path, path) << text;
        }
    }
    // The limits themselves are allowed: -90 and 180 pass, while 90.5 and -180.01 above do not.
    EXPECT_NO_THROW(CruisePort::fromJson(json::parse(R"({"id":"a","name":"A","latitude":-90,"longitude":180})"), {}));
}

TEST(CruisePort, CustomPortsHaveUpperCaseUuidIds) {
    const QUuid uuid("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}");
    const auto made = CruisePort::custom("Pier 9", "NO", GeoPoint{59.9, 10.7}, uuid);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, "custom:1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    // "custom:" has 7 characters and a UUID without braces has 36, which makes 43.
    EXPECT_EQ(made->id.size(), 43);
    EXPECT_TRUE(made->isCustom());
    EXPECT_TRUE(made->region.isEmpty());
    EXPECT_EQ(made->coordinate(), (GeoPoint{59.9, 10.7}));
    // The colon is part of the prefix, so an id that merely begins with the letters "custom" does
    // not count.
    EXPECT_FALSE(port("customs").isCustom());

    // Two fresh ports get distinct ids.
    EXPECT_NE(CruisePort::custom("a", "", {})->id, CruisePort::custom("a", "", {})->id);
}

TEST(CruisePort, CustomRefusesPositionsThatCannotBeStored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with both bounds, so a check of the form "below -90 or above 90" would
    // let it through. That is why it is tried in each coordinate, next to the infinities and
    // values just past the limits.
    const GeoPoint refused[] = {{nan, 0}, {0, nan}, {inf, 0}, {0, -inf}, {90.001, 0}, {0, 181}};
    for (const GeoPoint& point : refused)
        EXPECT_FALSE(CruisePort::custom("x", "", point)) << point.latitude << "," << point.longitude;
}

// Two rules make ports the same: an equal id, however far apart they lie, or a distance strictly
// under 2 km. The positions therefore matter only when the ids differ.
TEST(CruisePort, SamePortIsEqualIdOrUnderTwoKilometres) {
    const CruisePort origin = port("a", 10, 20);
    EXPECT_TRUE(origin.isSamePort(cruisetest::portNorthOf(origin, "b", 1.9)));
    // The helper never returns a port nearer than asked, so this one sits on the limit and must
    // already count as a different port.
    const CruisePort atTwo = cruisetest::portNorthOf(origin, "b", 2.0);
    EXPECT_NEAR(origin.coordinate().distanceKm(atTwo.coordinate()), 2.0, 1e-9);
    EXPECT_FALSE(origin.isSamePort(atTwo));
    EXPECT_TRUE(origin.isSamePort(port("a", -40, 170)));
    // A NaN distance is not under 2 km, so a port without a usable position matches by id alone.
    EXPECT_FALSE(origin.isSamePort(port("b", std::numeric_limits<double>::quiet_NaN(), 20)));
}

namespace {

// The ports are deliberately out of name order, and the regions are not alphabetical either, so
// the tests can tell file order from sorted order.
const QByteArray portFile = R"({
  "format": 1, "version": "2024.1", "regions": ["Norway", "Caribbean"], "unknown": true,
  "ports": [
    {"id": "ber", "name": "Bergen", "country": "NO", "region": "Norway", "latitude": 60.39, "longitude": 5.32},
    {"id": "nas", "name": "Nassau", "country": "BS", "region": "Caribbean", "latitude": 25.06, "longitude": -77.34},
    {"id": "aal", "name": "Ålesund", "country": "NO", "region": "Norway", "latitude": 62.47, "longitude": 6.15}
  ]
})";

} // namespace

TEST(PortCatalog, ReadsThePortFile) {
    const auto catalog = PortCatalog::fromData(portFile);
    ASSERT_TRUE(catalog.ok()) << catalog.error().describe().toStdString();
    EXPECT_EQ(catalog->version(), "2024.1");
    EXPECT_EQ(catalog->regions(), (std::vector<QString>{"Norway", "Caribbean"}));
    // ports() keeps the order of the file, while portsIn sorts by name. Ålesund comes before
    // Bergen there, although a comparison by character code would put Å after B. The region name
    // itself must match in case.
    EXPECT_EQ(ids(catalog->ports()), (QStringList{"ber", "nas", "aal"}));
    EXPECT_EQ(catalog->port("nas")->name, "Nassau");
    EXPECT_FALSE(catalog->port("nope"));
    EXPECT_EQ(ids(catalog->portsIn("Norway")), (QStringList{"aal", "ber"}));
    EXPECT_TRUE(catalog->portsIn("norway").empty());

    // The file form writes back what it read.
    const auto file = PortCatalog::File::fromJson(json::parse(portFile));
    // Compares the decoded values instead of the text, because spacing, key order and the unknown
    // key do not survive the writing.
    EXPECT_EQ(PortCatalog::File::fromJson(file.toJson()), file);
}

// One unreadable entry fails the whole file: in the fourth case ports[0] is good, yet ports[1]
// without a longitude leaves no catalog at all. The message names the place by key and index.
// Malformed content gives a decode error, an unsupported format number a catalog error.
TEST(PortCatalog, ABadFileFailsWholeAndSaysWhere) {
    const std::pair<QByteArray, QString> cases[] = {
        {"not json", "not valid JSON"},
        {R"({"format":1,"version":"v","regions":[]})", "ports: required key is missing"},
        {R"({"format":1,"version":"v","regions":[3],"ports":[]})", "regions[0]: expected a string, found a number"},
        {R"({"format":1,"version":"v","regions":[],"ports":[{"id":"a","name":"A","latitude":0,"longitude":0},
            {"id":"b","name":"B","latitude":0}]})",
         "ports[1].longitude: required key is missing"},
        {R"({"format":1,"version":"v","regions":[],"ports":[{"id":"a","name":"A","latitude":0,"longitude":200}]})",
         "ports[0].longitude: expected degrees within ±180, found 200"},
    };
    for (const auto& [bytes, message] : cases) {
        const auto catalog = PortCatalog::fromData(bytes);
        ASSERT_FALSE(catalog.ok()) << bytes.toStdString();
        EXPECT_TRUE(catalog.error().decodeError());
        EXPECT_TRUE(catalog.error().describe().contains(message)) << catalog.error().describe().toStdString();
    }

    QByteArray formatTwo = portFile;
    // The replacement looks for this exact spacing, so it has to be changed together with
    // portFile; otherwise the format stays 1 and the file loads.
    formatTwo.replace("\"format\": 1", "\"format\": 2");
    const auto unsupported = PortCatalog::fromData(formatTwo);
    ASSERT_FALSE(unsupported.ok());
    ASSERT_TRUE(unsupported.error().catalogError());
    EXPECT_EQ(*unsupported.error().catalogError(), CatalogError::unsupportedFormat(2));
}

// nullopt asks the catalog to collect the regions from its ports, dropping empty ones and repeats:
// A, none, B, A gives A, B. An empty list counts as given and stays empty.
TEST(PortCatalog, RegionsAreDerivedOnlyWhenNotGiven) {
    const std::vector<CruisePort> ports{port("1", 0, 0, "", "", "A"), port("2"), port("3", 0, 0, "", "", "B"),
                                        port("4", 0, 0, "", "", "A")};
    EXPECT_EQ(PortCatalog(ports, std::nullopt, "v").regions(), (std::vector<QString>{"A", "B"}));
    EXPECT_TRUE(PortCatalog(ports, std::vector<QString>{}, "v").regions().empty());
}

// Both entries stay in the catalog, so search finds two ports under one id while lookup by id
// returns the later one.
TEST(PortCatalog, ALaterPortWithTheSameIdWinsLookup) {
    const PortCatalog catalog({port("x", 0, 0, "Alpha"), port("x", 1, 1, "Alpine")}, std::nullopt, "v");
    EXPECT_EQ(catalog.port("x")->name, "Alpine");
    EXPECT_EQ(catalog.search("alp", {}, 40).size(), 2u);
}

// Matches fall into two groups, and inside a group the extra ports come first, then catalog ports
// in list order. For "ca", Cabo San Lucas leads because its name starts that way; the three
// Caribbean ports follow in list order, not by name.
TEST(PortCatalog, SearchRanksNameStartsBeforeOtherMatches) {
    const PortCatalog catalog(
        {port("san", 0, 0, "San Juan", "PR", "Caribbean"), port("sjo", 0, 0, "Saint John's", "AG", "Caribbean"),
         port("mal", 0, 0, "Málaga", "ES", "Mediterranean"),
         port("cab", 0, 0, "Cabo San Lucas", "MX", "Mexican Riviera"),
         port("tho", 0, 0, "Charlotte Amalie", "VI", "Caribbean"), port("nor", 0, 0, "Narsaq", "GL", "Greenland")},
        std::nullopt, "v");
    const CruisePort mine = port("custom:1", 0, 0, "Sandy Cove");
    const std::vector<CruisePort> extra{mine};

    const std::pair<QString, QStringList> cases[] = {
        {"san", {"custom:1", "san", "cab"}},  // a word of the name starting with it counts as a start
        {"\tMALAGA ", {"mal"}},               // trimmed, case and accents ignored
        {"carib", {"san", "sjo", "tho"}},     // region matches are second-group matches
        {"ca", {"cab", "san", "sjo", "tho"}}, // name start first, then the other matches
        {"gl", {"nor"}},                      // a country code matches exactly
        {"  ", {}},
        {"", {}},
        {"san\n", {}}, // line breaks are not trimmed
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(ids(catalog.search(query, extra, 40)), expected) << query.toStdString();

    // A limit of 2 cuts "cab" from the three matches for "san". Zero and negative limits give an
    // empty result.
    EXPECT_EQ(ids(catalog.search("san", extra, 2)), (QStringList{"custom:1", "san"}));
    EXPECT_TRUE(catalog.search("san", extra, 0).empty());
    EXPECT_TRUE(catalog.search("san", extra, -1).empty());
}

TEST(PortCatalog, NearestCatalogPortWithinReach) {
    const CruisePort here = port("a", 10, 10);
    const CruisePort twin = port("b", 10, 10);
    const CruisePort far = cruisetest::portNorthOf(here, "c", 50);
    // The far port is listed first, so picking the first port within reach would not pass for
    // picking the nearest.
    const PortCatalog catalog({far, here, twin}, std::nullopt, "v");

    EXPECT_EQ(catalog.nearest(here.coordinate(), 0)->id, "a"); // exact hit, ties to the earlier port
    // The query point is 40 km north of "a" and so 10 km short of "c", which lies at 50 km. With a
    // reach of 15 km, "c" is the one port left.
    EXPECT_EQ(catalog.nearest(cruisetest::portNorthOf(here, "q", 40).coordinate(), 15)->id, "c");
    // This point is more than 3000 km from the ports, far beyond the reach of 100.
    EXPECT_FALSE(catalog.nearest(GeoPoint{-10, -10}, 100));
    EXPECT_FALSE(catalog.nearest(GeoPoint{std::numeric_limits<double>::quiet_NaN(), 0}, 1e9));
    EXPECT_FALSE(PortCatalog().nearest(GeoPoint{}, 1e9));
}
