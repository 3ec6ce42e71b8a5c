// The offline geocoder: forward with qualifiers and ambiguity, reverse to a
// city, a region or a sea, map search, and the one lazy load.
#include "platform/geocode/OfflineGeocoder.h"
#include "platform/geocode/SeaNames.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>

using namespace platform::geocode;

namespace {

// The tests lean on these numbers and on the order of the rows. Portland in Oregon has over nine
// times the people of Portland in Maine, while the three Springfields lie close together. Bergen
// has an empty area, and rows 0, 1 and 5 are read by index further down.
const QByteArray sample =
    "{\"format\":1,\"version\":\"t\","
    "\"columns\":[\"name\",\"country\",\"area\",\"latitude\",\"longitude\",\"population\"],"
    "\"countries\":{\"US\":\"United States\",\"GB\":\"United Kingdom\",\"NO\":\"Norway\"},"
    "\"areas\":{\"US-OR\":\"Oregon\",\"US-ME\":\"Maine\",\"US-MO\":\"Missouri\",\"US-MA\":\"Massachusetts\","
    "\"US-IL\":\"Illinois\",\"GB-ENG\":\"England\",\"US-AK\":\"Alaska\"},"
    "\"cities\":["
    "[\"Portland\",\"US\",\"US-OR\",45.52,-122.68,632309],"
    "[\"Springfield\",\"US\",\"US-MO\",37.22,-93.30,166810],"
    "[\"Springfield\",\"US\",\"US-MA\",42.10,-72.59,154341],"
    "[\"Springfield\",\"US\",\"US-IL\",39.80,-89.64,116565],"
    "[\"Portland\",\"US\",\"US-ME\",43.66,-70.26,66881],"
    "[\"Portsmouth\",\"GB\",\"GB-ENG\",50.80,-1.09,194150],"
    "[\"Bergen\",\"NO\",\"\",60.39,5.32,213585],"
    "[\"Juneau\",\"US\",\"US-AK\",58.30,-134.42,31275]"
    "]}";

// The loader keeps the bare pointer, so the counter must outlive the source. It is atomic so that
// the count holds whichever thread runs the loader.
std::shared_ptr<GazetteerSource> sampleSource(std::atomic<int>* loads = nullptr) {
    return std::make_shared<GazetteerSource>([loads](QString* error) {
        if (loads)
            ++*loads;
        return Gazetteer::fromJson(sample, error);
    });
}

// Parsed at the first call and shared by the tests after that. The result is dereferenced
// unchecked, so the sample must stay valid.
const Gazetteer& gazetteer() {
    static const Gazetteer loaded = *Gazetteer::fromJson(sample);
    return loaded;
}

// Blocks the calling thread without turning its event loop, so it suits only futures that finish
// without that loop.
template <class T>
T answerOf(QFuture<T> future) {
    future.waitForFinished();
    return future.result();
}

// A city without an area keeps the separator, so Bergen reads as "Bergen, ".
QStringList names(const GeocodeAnswer& answer) {
    QStringList out;
    for (const Placemark& mark : answer.placemarks)
        out << mark.name + ", " + mark.administrativeArea;
    return out;
}

// Both cities bear the whole name and both are returned, the larger first. With 632309 people
// against 66881, the first leads clearly enough for the answer not to count as ambiguous.
TEST(Forward, TheLeadingMatchIsNotAmbiguous) {
    const GeocodeAnswer answer = OfflineGeocoder::forwardIn(gazetteer(), "Portland", 5);
    EXPECT_EQ(names(answer), (QStringList{"Portland, Oregon", "Portland, Maine"}));
    EXPECT_FALSE(answer.ambiguous);
    const Placemark& first = answer.placemarks.front();
    EXPECT_EQ(first.locality, "Portland");
    EXPECT_EQ(first.country, "United States");
    EXPECT_EQ(first.isoCountryCode, "US");
    EXPECT_DOUBLE_EQ(first.latitude, 45.52);
}

// The two largest, with 166810 and 154341 people, are too close for one to lead. The lower-case
// query also shows that case is ignored, and "IL" matches the part of the area code "US-IL" after
// the hyphen.
TEST(Forward, NamesOfLikeSizeAreAmbiguousUntilQualified) {
    const GeocodeAnswer plain = OfflineGeocoder::forwardIn(gazetteer(), "springfield", 5);
    EXPECT_TRUE(plain.ambiguous);
    EXPECT_EQ(plain.placemarks.size(), 3u);
    const GeocodeAnswer qualified = OfflineGeocoder::forwardIn(gazetteer(), "Springfield, IL", 5);
    EXPECT_FALSE(qualified.ambiguous);
    EXPECT_EQ(names(qualified), (QStringList{"Springfield, Illinois"}));
    // A prefix is a search, not an ambiguity.
    EXPECT_FALSE(OfflineGeocoder::forwardIn(gazetteer(), "Port", 5).ambiguous);
}

TEST(Forward, NothingFoundIsAnEmptyAnswerNotAnError) {
    const GeocodeAnswer answer = OfflineGeocoder::forwardIn(gazetteer(), "Atlantis", 5);
    EXPECT_TRUE(answer.placemarks.empty());
    EXPECT_FALSE(answer.error);
}

// A qualifier may be an area's name, the short end of its code or a country, and letter case and
// extra spaces do not matter. Every qualifier must fit the same city: "Portland, Oregon, Norway"
// finds nothing although Oregon fits. "Oregon" alone finds nothing either, since no city bears
// that name.
TEST(Forward, ACityTakesItsStateOrCountryWithOrWithoutAComma) {
    const struct {
        const char* query;
        QStringList found;
    } cases[] = {
        {"Portland, Oregon", {"Portland, Oregon"}},
        {"Portland Oregon", {"Portland, Oregon"}},
        {"  portland   MAINE ", {"Portland, Maine"}},
        {"Portland OR", {"Portland, Oregon"}},
        {"Portland, OR, United States", {"Portland, Oregon"}},
        {"Portland Oregon, United States", {"Portland, Oregon"}},
        {"Springfield Illinois", {"Springfield, Illinois"}},
        {"Portsmouth England", {"Portsmouth, England"}},
        {"Bergen Norway", {"Bergen, "}},
        // The whole text, a name or the start of one, still comes first.
        {"Portland", {"Portland, Oregon", "Portland, Maine"}},
        // A qualifier that fits no city of that name finds nothing.
        {"Portland Norway", {}},
        {"Portland, Oregon, Norway", {}},
        {"Oregon", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(OfflineGeocoder::forwardIn(gazetteer(), c.query, 5)), c.found) << c.query;
}

// Stands in for a real region lookup with one box, its edges excluded. Points outside it have no
// region, which lets the cases below separate the city, region and sea steps.
OfflineGeocoder::RegionLookup norwayOnly() {
    return [](double latitude, double longitude) -> std::optional<OfflineGeocoder::Region> {
        if (latitude > 58 && latitude < 71 && longitude > 4 && longitude < 31)
            return OfflineGeocoder::Region{"NO", "Norway", "Vestland"};
        return std::nullopt;
    };
}

// One point and the answer expected for it. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores. An empty country marks a point at sea.
struct ReverseCase {
    const char* name;
    double latitude, longitude;
    const char* placeName;
    const char* country;
};

class Reverse : public testing::TestWithParam<ReverseCase> {};

TEST_P(Reverse, NamesTheNearestCityElseTheRegionElseTheSea) {
    const GeocodeAnswer answer =
        OfflineGeocoder::reverseIn(gazetteer(), norwayOnly(), GetParam().latitude, GetParam().longitude);
    ASSERT_EQ(answer.placemarks.size(), 1u);
    EXPECT_EQ(answer.placemarks[0].name, GetParam().placeName);
    EXPECT_EQ(answer.placemarks[0].country, GetParam().country);
    // The code must be empty exactly when the country is, so a sea carries neither.
    EXPECT_EQ(answer.placemarks[0].isoCountryCode.isEmpty(), QString(GetParam().country).isEmpty());
}

// The first point is about 4.5 km from Bergen and also inside the Norway box, so it shows that a
// near city comes before the region. The second is about 23 km from Juneau with no region.
// Longitude 320 wraps to 320 - 360 = -40, the same point as the mid-Atlantic case.
INSTANTIATE_TEST_SUITE_P(Points, Reverse,
                         testing::Values(ReverseCase{"CityAndRegion", 60.40, 5.40, "Bergen", "Norway"},
                                         // Out in the harbour: no region, but the city is near.
                                         ReverseCase{"CityWithoutRegion", 58.10, -134.50, "Juneau", "United States"},
                                         ReverseCase{"RegionFarFromCities", 69.0, 20.0, "Vestland", "Norway"},
                                         ReverseCase{"MidAtlantic", 30.0, -40.0, "North Atlantic Ocean", ""},
                                         // 0.6° of latitude from Juneau is over 50 km.
                                         ReverseCase{"JustTooFar", 58.75, -134.42, "Gulf of Alaska", ""},
                                         ReverseCase{"WrappedLongitude", 30.0, 320.0, "North Atlantic Ocean", ""}),
                         [](const auto& param) { return std::string(param.param.name); });

// Unlike longitude, latitude does not wrap: 91 lies beyond the pole and is refused, as is a value
// that is not a number. The answer is an error here, not an empty result.
TEST(Reverse, APointOffTheMapIsAnError) {
    EXPECT_TRUE(OfflineGeocoder::reverseIn(gazetteer(), {}, 91, 0).error);
    EXPECT_TRUE(OfflineGeocoder::reverseIn(gazetteer(), {}, std::nan(""), 0).error);
}

// Arguments are latitude, then longitude, with south and west negative. The enclosed seas need to
// be matched ahead of the wider oceans: (55, 175) must give the Bering Sea and not the North
// Pacific.
TEST(SeaNames, SeasBeforeTheOceansAroundThem) {
    EXPECT_EQ(seaName(35, 18), "Mediterranean Sea");
    EXPECT_EQ(seaName(43, 34), "Black Sea");
    EXPECT_EQ(seaName(-30, -20), "South Atlantic Ocean");
    EXPECT_EQ(seaName(-20, 80), "Indian Ocean");
    EXPECT_EQ(seaName(10, -140), "North Pacific Ocean");
    EXPECT_EQ(seaName(80, 0), "Arctic Ocean");
    EXPECT_EQ(seaName(-65, 100), "Southern Ocean");
    EXPECT_EQ(seaName(55, 175), "Bering Sea");
}

// All three requests are made before the first answer is awaited, so they may overlap while the
// gazetteer is still unread. They must share one load, whichever comes first.
TEST(Service, LoadsTheGazetteerOnceForEveryCaller) {
    std::atomic<int> loads = 0;
    OfflineGeocoder geocoder(sampleSource(&loads));
    EXPECT_EQ(loads, 0); // nothing is read until it is asked for
    auto a = geocoder.forward("Portland", 3);
    auto b = geocoder.reverse(60.4, 5.4);
    auto c = geocoder.search("Port", 3);
    EXPECT_EQ(answerOf(a).placemarks.front().administrativeArea, "Oregon");
    EXPECT_EQ(answerOf(b).placemarks.front().name, "Bergen");
    EXPECT_FALSE(answerOf(c).items.empty());
    EXPECT_EQ(loads, 1);
}

// A failed load must show as an error in both kinds of answer, so that callers can tell it from a
// search that found nothing.
TEST(Service, AnUnreadableGazetteerAnswersWithAnError) {
    OfflineGeocoder geocoder(GazetteerSource::fromFile(QStringLiteral("/nonexistent/gazetteer.json")));
    const GeocodeAnswer answer = answerOf(geocoder.forward("Portland", 3));
    ASSERT_TRUE(answer.error);
    EXPECT_TRUE(answer.placemarks.empty());
    EXPECT_TRUE(answerOf(geocoder.search("Portland", 3)).error);
}

// A whole name ranks first, then a name that starts with the query, then one that holds it as a
// later word. Among whole names the caller's port comes before the two gazetteer cities, and the
// limit is applied after ranking.
TEST(Service, MapSearchRanksWholeNamesThenStartsThenWords) {
    std::vector<MapItem> items{
        {MapItem::Kind::port, "p1", "Port of Portland", "Oregon, United States", "US", 45.6, -122.7},
        {MapItem::Kind::place, "z1", "Portland Zoo", "Oregon, United States", "US", 45.5, -122.7},
        {MapItem::Kind::port, "p2", "Portland", "Dorset, United Kingdom", "GB", 50.56, -2.43},
        {MapItem::Kind::port, "p3", "Bergen", "Vestland, Norway", "NO", 60.4, 5.3},
    };
    OfflineGeocoder geocoder(sampleSource(), {}, items);
    QStringList found;
    for (const MapItem& item : answerOf(geocoder.search("portland", 10)).items)
        found << item.name + "/" + (item.kind == MapItem::Kind::city ? "city" : item.id);
    EXPECT_EQ(found,
              (QStringList{"Portland/p2", "Portland/city", "Portland/city", "Portland Zoo/z1", "Port of Portland/p1"}));
    EXPECT_EQ(answerOf(geocoder.search("portland", 2)).items.size(), 2u);
    // A qualifier narrows the caller's items by their second line too.
    const MapSearchAnswer narrowed = answerOf(geocoder.search("Portland, Norway", 10));
    EXPECT_TRUE(narrowed.items.empty());
    EXPECT_TRUE(answerOf(geocoder.search("   ", 10)).items.empty());
}

// A place or port whose name holds a comma is found when its name, or the
// start of it, is typed whole, while "Name, Qualifier" still narrows by the
// second line.
TEST(Service, MapSearchFindsANameThatHoldsACommaWhenTypedWhole) {
    std::vector<MapItem> items{
        {MapItem::Kind::port, "rt", "Road Town, Tortola", "British Virgin Islands", "VG", 18.42, -64.62},
        {MapItem::Kind::place, "rz", "Road Town Zoo", "Tortola, British Virgin Islands", "VG", 18.43, -64.63},
        {MapItem::Kind::place, "dc", "Washington, D.C. Zoo", "District of Columbia, United States", "US", 38.93,
         -77.05},
        {MapItem::Kind::port, "pb", "Portland", "Maine, United States", "US", 43.66, -70.25},
    };
    OfflineGeocoder geocoder(sampleSource(), {}, items);
    // The caller's items are listed by id and gazetteer cities by name, so "Portland" in an
    // expected list means the city and "pb" the port.
    const auto found = [&](const char* query) {
        QStringList ids;
        for (const MapItem& item : answerOf(geocoder.search(query, 10)).items)
            ids << (item.kind == MapItem::Kind::city ? item.name : item.id);
        return ids;
    };
    // "Town, Tortola" separates the two readings. It is not the start of a name, so it is split:
    // "Town" is a word in both Road Town names, but only the zoo has Tortola in its second line.
    // "Road Town, Tort" finds the port by the start of its name and the zoo by the start of a
    // qualifier. With nothing before the comma there is no name to look for.
    const struct {
        const char* query;
        QStringList expected;
    } cases[] = {
        {"Road Town, Tortola", {"rt", "rz"}},
        {" road town,  TORTOLA ", {"rt", "rz"}},
        {"Road Town, Tort", {"rt", "rz"}},
        {"Town, Tortola", {"rz"}},
        {"Road Town, Virgin", {"rt", "rz"}},
        {"Road Town", {"rt", "rz"}},
        {"Washington, D.C.", {"dc"}},
        {"Portland, Maine", {"pb", "Portland"}},
        {"Portland, Norway", {}},
        {", Tortola", {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(found(test.query), test.expected) << test.query;
}

} // namespace

TEST(Gazetteer, CitiesOfOneCountryShareOneCopyOfItsCode) {
    // Over a hundred thousand cities, a code held per city would cost megabytes.
    const std::vector<City>& cities = gazetteer().cities();
    ASSERT_EQ(cities[0].countryCode, QStringLiteral("US"));
    ASSERT_EQ(cities[1].countryCode, QStringLiteral("US"));
    // Equal pointers prove that both strings use one buffer; comparing the text alone would pass
    // for two copies as well.
    EXPECT_EQ(cities[0].countryCode.constData(), cities[1].countryCode.constData());
    EXPECT_EQ(cities[1].areaCode, QStringLiteral("US-MO"));
    EXPECT_EQ(cities[5].countryCode, QStringLiteral("GB"));
    EXPECT_EQ(cities[5].areaCode, QStringLiteral("GB-ENG"));
}

TEST(Gazetteer, ALongCityListGivesEveryCityInOrderAndNamesAFaultByItsRow) {
    // Long enough to be read in several parts.
    constexpr int count = 20000;
    // Builds a list of 20000 rows in which one row may be replaced by the given text; -1 matches
    // no row and leaves the list whole.
    const auto file = [](int badRow, const char* badCity) {
        QByteArray json = "{\"format\":1,\"version\":\"long\","
                          "\"columns\":[\"name\",\"country\",\"area\",\"latitude\",\"longitude\",\"population\"],"
                          "\"countries\":{\"US\":\"United States\"},\"areas\":{},\"cities\":[";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                json += ",\n";
            // Each name holds a comma, escaped quotes and brackets, so a reader that cuts the list
            // at such characters inside a string would break rows apart.
            json += i == badRow ? QByteArray(badCity)
                                : QStringLiteral("[\"Town %1, \\\"[x]\\\"\",\"US\",\"\",%2,%3,%4]")
                                      .arg(i)
                                      .arg(i % 90)
                                      .arg(-(i % 180))
                                      .arg(count - i)
                                      .toUtf8();
        }
        return json + "]}";
    };

    const std::optional<Gazetteer> whole = Gazetteer::fromJson(file(-1, ""));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), std::size_t(count));
    // The values follow from the row, so a lost or shifted row shows. Row 12345 has latitude 12345
    // % 90 = 15, longitude -(12345 % 180) = -105 and population 20000 - 12345 = 7655.
    for (const int i : {0, 1, 4999, 12345, count - 1}) {
        const City city = whole->city(std::size_t(i));
        EXPECT_EQ(city.name, QStringLiteral("Town %1, \"[x]\"").arg(i));
        EXPECT_EQ(city.latitude, i % 90);
        EXPECT_EQ(city.longitude, -(i % 180));
        EXPECT_EQ(city.population, count - i);
    }

    struct Case {
        const char* city;
        const char* error;
    };
    // The bad row lies deep in the list, so its number must count from the start of the whole list
    // and not of the part being read. The last two cases break the JSON itself, with a doubled
    // comma and a missing bracket, and are reported without a row.
    const Case cases[] = {
        {"[\"Nowhere\",\"US\",\"\",95,0,1]", "cities[15000]: coordinate out of range"},
        {"[\"Nowhere\",\"US\"]", "cities[15000] must be an array of 6 values"},
        {"[\"Nowhere\",\"US\",\"\",1,1,1],", "not JSON"},
        {"[\"Nowhere\",\"US\",\"\",1,1,1", "not JSON"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(Gazetteer::fromJson(file(15000, c.city), &error)) << c.city;
        // Only the start of the message is compared, so further detail may follow it.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << c.city << ": " << error.toStdString();
    }
}
