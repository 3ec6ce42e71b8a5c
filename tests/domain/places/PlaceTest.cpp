/*
 * Checks how a single Place is read from and written to JSON, and what is derived from its fields:
 * glyph, leagues, sports and location line. Records go in as literal text through decode(), and
 * most come back through toJson() to show which keys are kept, dropped or rewritten. Failures are
 * thrown as json::DecodeFailure with the path of the bad value. The last test pins entries of the
 * league, sport and place kind tables that the derived values draw on.
 */
#include "domain/places/Place.h"

#include "domain/support/Json.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sitemere;

namespace {

// No path is passed on, so this is meant for records that decode. A bad record throws, and the
// exception would end the calling test as failed.
Place decode(const char* json) {
    return Place::fromJson(json::parse(QByteArray(json)));
}

// QJsonObject hands out its keys sorted, so expected lists are written in alphabetical order.
QStringList keysOf(const QJsonObject& object) {
    return object.keys();
}

// The tenants stay in the order given, which matters because the glyph depends on which of them
// comes first.
Place venue(std::vector<Tenant> tenants) {
    Place place{QStringLiteral("v"), QStringLiteral("Venue"), 0, 0};
    place.kinds = {PlaceKind::venue};
    place.tenants = std::move(tenants);
    return place;
}

} // namespace

TEST(PlaceTest, MinimalRecordDecodesWithDefaultsAndReencodesToTheSameFiveKeys) {
    // 1.5 and -2.25 have exact binary forms, so they can be compared without a tolerance.
    const Place place = decode(R"({"i":"z1","n":"City Zoo","a":1.5,"o":-2.25,"k":["zoo"]})");
    EXPECT_EQ(place.id, "z1");
    EXPECT_EQ(place.latitude, 1.5);
    EXPECT_EQ(place.longitude, -2.25);
    EXPECT_EQ(place.country, "");
    EXPECT_EQ(place.area, "");
    EXPECT_TRUE(place.tenants.empty());
    EXPECT_FALSE(place.isUSNationalPark);
    EXPECT_FALSE(place.isWildlifePark);
    // Country, area, tenants and flags are left out when they are empty. Writing them as empty
    // values would still decode to the same place but would add keys to each record.
    EXPECT_EQ(keysOf(place.toJson()), (QStringList{"a", "i", "k", "n", "o"}));
    EXPECT_EQ(Place::fromJson(place.toJson()), place);
}

TEST(PlaceTest, FullRecordRoundTrips) {
    // A third element in a tenant entry and an unknown key are passed over without an error. They
    // are not kept either, so writing the place back loses them.
    const Place place = decode(R"({"i":"p","n":"Park","a":40,"o":-105,"c":"US","r":"CO","k":["park","venue"],
        "t":[["Team A","nfl","ignored"],["Team B","mls"]],"f":"wu","x":"unknown key"})");
    EXPECT_EQ(place.kinds, (std::vector{PlaceKind::nationalPark, PlaceKind::venue}));
    EXPECT_EQ(place.tenants, (std::vector<Tenant>{{"Team A", League::nfl}, {"Team B", League::mls}}));
    EXPECT_TRUE(place.isUSNationalPark && place.isWildlifePark);
    const QJsonObject encoded = place.toJson();
    // The flags are written in a fixed order, so "wu" comes back as "uw". The text of a record may
    // change in a round trip although the place stays equal.
    EXPECT_EQ(encoded.value("f").toString(), "uw");
    EXPECT_EQ(encoded.value("t").toArray().at(0).toArray().size(), 2);
    EXPECT_EQ(Place::fromJson(encoded), place);
}

TEST(PlaceTest, FlagsAndEmptyKindsAreWrittenBackAsTheyStand) {
    // Unknown flag letters are ignored, and null for "c" or "t" counts as absent. The kinds are
    // different: "k" is required, so an empty list is still written as an array, or the record
    // could not be read again.
    const Place noFlags = decode(R"({"i":"a","n":"A","a":0,"o":0,"k":[],"f":"xyz","c":null,"t":null})");
    EXPECT_FALSE(noFlags.isUSNationalPark || noFlags.isWildlifePark);
    EXPECT_FALSE(noFlags.toJson().contains("f"));
    EXPECT_TRUE(noFlags.toJson().value("k").isArray());
    EXPECT_TRUE(noFlags.toJson().value("k").toArray().isEmpty());
    EXPECT_EQ(decode(R"({"i":"a","n":"A","a":0,"o":0,"k":[],"f":"w"})").toJson().value("f").toString(), "w");
}

TEST(PlaceTest, BadRecordsFailNamingTheValue) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Each path starts with the prefix handed to fromJson and goes down to the smallest value at
    // fault. A tenant entry that is too short is named as a whole, t[0], because there is no
    // second element to point at. Names of kinds and leagues must match in case, so "Zoo" and
    // "NFL" fail.
    const Case cases[] = {
        {R"({"i":"a","n":"A","a":0,"o":0})", "places[3].k"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":null})", "places[3].k"},
        {R"({"i":"a","n":"A","a":"0","o":0,"k":[]})", "places[3].a"},
        {R"({"i":7,"n":"A","a":0,"o":0,"k":[]})", "places[3].i"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":["zoo","Zoo"]})", "places[3].k[1]"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":[],"t":[["T","NFL"]]})", "places[3].t[0][1]"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":[],"t":[["T"]]})", "places[3].t[0]"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":[],"t":[[1,"nfl"]]})", "places[3].t[0][0]"},
        {R"({"i":"a","n":"A","a":0,"o":0,"k":[],"f":1})", "places[3].f"},
        {R"([1])", "places[3]"},
    };
    for (const Case& c : cases) {
        // The failure line is reached only if fromJson returns, so a bad record that decodes
        // quietly does not pass unnoticed.
        try {
            Place::fromJson(json::parse(QByteArray(c.json)), QStringLiteral("places[3]"));
            ADD_FAILURE() << c.json << " decoded";
        } catch (const json::DecodeFailure& failure) {
            EXPECT_EQ(failure.error().path, QString::fromLatin1(c.path)) << c.json;
        }
    }
}

TEST(PlaceTest, GlyphFollowsFirstTenantThenKinds) {
    // There are no tenants in the table's cases, so the kinds alone decide. With both zoo and
    // aquarium the paw wins, and a venue without teams falls back to the mountain like a place
    // with no kinds.
    Place place{QStringLiteral("p"), QStringLiteral("P")};
    const struct {
        std::vector<PlaceKind> kinds;
        Glyph glyph;
    } cases[] = {
        {{PlaceKind::zoo, PlaceKind::aquarium}, Glyph::paw},
        {{PlaceKind::aquarium}, Glyph::fish},
        {{PlaceKind::nationalPark}, Glyph::mountain},
        {{PlaceKind::venue}, Glyph::mountain},
        {{}, Glyph::mountain},
    };
    for (const auto& c : cases) {
        place.kinds = c.kinds;
        EXPECT_EQ(place.glyph(), c.glyph);
    }
    // The same two tenants in the other order give another glyph: the first one decides, and the
    // leagues are not sorted for this.
    EXPECT_EQ(venue({{"A", League::nfl}, {"B", League::mls}}).glyph(), Glyph::football);
    EXPECT_EQ(venue({{"B", League::mls}, {"A", League::nfl}}).glyph(), Glyph::soccer);
}

TEST(PlaceTest, LeaguesAndSportsAreDistinctAndSortedByRawValue) {
    // Both orders of the tenants must give the same lists, sorted by raw value: "mls" comes before
    // "nfl".
    for (const auto& place :
         {venue({{"A", League::nfl}, {"B", League::mls}}), venue({{"B", League::mls}, {"A", League::nfl}})}) {
        EXPECT_EQ(place.leagues(), (std::vector{League::mls, League::nfl}));
        EXPECT_EQ(place.sports(), (std::vector{Sport::americanFootball, Sport::soccer}));
    }
    // Three tenants in two leagues of one sport: the repeated nba appears once, and both leagues
    // reduce to a single basketball.
    const Place shared = venue({{"A", League::wnba}, {"B", League::nba}, {"C", League::nba}});
    EXPECT_EQ(shared.leagues(), (std::vector{League::nba, League::wnba}));
    EXPECT_EQ(shared.sports(), (std::vector{Sport::basketball}));

    // Every league, last declared first: the order is the raw values' own.
    std::vector<Tenant> everyLeague;
    for (auto league = league::allCases.rbegin(); league != league::allCases.rend(); ++league)
        everyLeague.push_back({QStringLiteral("T"), *league});
    const Place all = venue(everyLeague);
    std::vector<League> leagues(league::allCases.begin(), league::allCases.end());
    std::sort(leagues.begin(), leagues.end(),
              [](League a, League b) { return league::rawValue(a) < league::rawValue(b); });
    // Expects a place with all leagues to cover all sports. A sport added without a league of its
    // own would break this comparison.
    std::vector<Sport> sports(sport::allCases.begin(), sport::allCases.end());
    std::sort(sports.begin(), sports.end(), [](Sport a, Sport b) { return sport::rawValue(a) < sport::rawValue(b); });
    EXPECT_EQ(all.leagues(), leagues);
    EXPECT_EQ(all.sports(), sports);
    // firstSport() agrees with the front of the sorted list, and a place without tenants has none.
    EXPECT_EQ(all.firstSport(), sports.front());
    EXPECT_EQ(venue({}).firstSport(), std::nullopt);
}

TEST(PlaceTest, LocationLineJoinsAreaAndCountryText) {
    // Stands in for the lookup of country names and knows just "US". For other codes it gives
    // nullopt, which makes locationLine fall back to the code itself, as in "Colorado, XX".
    const auto named = [](const QString& code) -> std::optional<QString> {
        if (code == "US")
            return QStringLiteral("United States");
        return std::nullopt;
    };
    // The comma appears only between two parts that both have text, so an empty area or country
    // leaves no stray separator.
    const struct {
        const char* area;
        const char* country;
        const char* line;
    } cases[] = {
        {"Colorado", "US", "Colorado, United States"},
        {"Colorado", "XX", "Colorado, XX"},
        {"", "US", "United States"},
        {"Colorado", "", "Colorado"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Place place;
        place.area = QString::fromLatin1(c.area);
        place.country = QString::fromLatin1(c.country);
        EXPECT_EQ(place.locationLine(named), QString::fromLatin1(c.line));
    }
}

TEST(PlaceTest, EqualityCoversEveryFieldAndTreatsSignedZeroAlike) {
    // 0.0 and -0.0 compare equal as doubles although their bits differ, so a comparison of raw
    // bytes would fail here. The flag then shows that fields beyond the coordinates count as well.
    Place a{QStringLiteral("p"), QStringLiteral("P"), 0.0, 0.0};
    Place b = a;
    b.latitude = -0.0;
    EXPECT_EQ(a, b);
    b.isWildlifePark = true;
    EXPECT_NE(a, b);
}

// A season may be one year or a span written with an en dash. Some leagues have no expected number
// of venues, and nullopt says so, which is not the same as 0. Raw values are matched exactly:
// "NFL" is refused, and the nationalPark kind is spelled "park", not by its name in the code.
TEST(LeagueTest, TableValues) {
    EXPECT_EQ(league::season(League::wnba), "2026");
    EXPECT_EQ(league::season(League::nba), QString::fromUtf8("2026\u201327"));
    EXPECT_EQ(league::expectedVenues(League::fbs), std::nullopt);
    EXPECT_EQ(league::expectedVenues(League::laliga), std::nullopt);
    EXPECT_EQ(league::expectedVenues(League::seriea), 18);
    EXPECT_EQ(league::venueNoun(League::mlb), (league::VenueNoun{"ballpark", "ballparks"}));
    EXPECT_EQ(league::fromRawValue("NFL"), std::nullopt);
    EXPECT_EQ(sport::leagues(Sport::soccer), (std::vector{League::mls, League::epl, League::bundesliga, League::laliga,
                                                          League::seriea, League::ligue1}));
    EXPECT_EQ(placeKind::rawValue(PlaceKind::nationalPark), "park");
    EXPECT_EQ(placeKind::fromRawValue("nationalPark"), std::nullopt);
}
