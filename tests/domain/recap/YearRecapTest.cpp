/*
 * Checks how YearRecap turns a visit log and a place catalog into the figures for one calendar
 * year. Tests share a constant catalog and log, each built on first use. The log also names a
 * place the catalog lacks and one with only undated visits, so the expected totals show both being
 * left out. The collection test builds a catalog of its own, and the last test puts one instant
 * into two time zones.
 */
#include "domain/recap/YearRecap.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include "tests/domain/places/PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace sitemere;
using namespace derived_test;

namespace {

// The second tenant plays in another league, so visits to this one place add both baseball and
// basketball to the recap's sports.
Place twoTeamVenue() {
    Place place = venue("venue", League::mlb);
    place.tenants.push_back({QStringLiteral("Other"), League::nba});
    return place;
}

const PlaceCatalog& catalog() {
    static const PlaceCatalog instance(
        {
            makePlace("zoo-old", 40, -75, {PlaceKind::zoo}),
            twoTeamVenue(),
            makePlace("aquarium-jp", 35, 139, {PlaceKind::aquarium}, "JP"),
            venue("no-country", League::nfl, ""),
        },
        "test", "");
    return instance;
}

const VisitLog& log() {
    // For 2024 the zoo gives two visits, the venue three, the aquarium one and no-country one,
    // which makes the 7 expected below. The count of 2 passed for no-country adds nothing to that
    // sum.
    static const VisitLog instance({
        {"zoo-old", visits({utc(2023, 5, 1), utc(2024, 3, 10), utc(2024, 3, 11)})},
        {"venue", visits({utc(2024, 7, 5), utc(2024, 7, 4), utc(2024, 7, 4)})}, // two on one day
        {"aquarium-jp", visits({utc(2024, 3, 1)})},
        {"no-country", visits({utc(2024, 12, 31)}, 2)},
        {"gone-from-catalog", visits({utc(2022, 8, 8)})},
        {"undated-only", visits({}, 1)},
    });
    return instance;
}

QStringList newPlaceIds(const YearRecap& recap) {
    QStringList ids;
    for (const auto& entry : recap.newPlaces)
        ids << entry.place.id;
    return ids;
}

TEST(YearRecapTest, YearsHoldingDatedVisitsNewestFirst) {
    // 2022 comes only from the place missing in the catalog. years() reads the log alone, so it
    // can list a year for which make() finds no visits.
    EXPECT_EQ(YearRecap::years(log(), Calendar::utc()), (std::vector<int>{2024, 2023, 2022}));
    EXPECT_TRUE(YearRecap::years(VisitLog({{"a", visits({}, 3)}}), Calendar::utc()).empty());
}

TEST(YearRecapTest, OneYearOfVisits) {
    const YearRecap recap = YearRecap::make(2024, catalog(), log(), Calendar::utc());
    EXPECT_EQ(recap.year, 2024);
    EXPECT_EQ(recap.visits, 7);
    // March holds two zoo days and the aquarium; July holds three venue visits, because two on the
    // same day count separately.
    EXPECT_EQ(recap.visitsByMonth, (std::array<int, 12>{0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 1}));
    EXPECT_EQ(recap.busiestMonth, 3); // March and July tie; the earlier wins
    EXPECT_EQ(recap.countries, (std::vector<QString>{"JP", "US"}));
    EXPECT_EQ(recap.continents, (std::vector<Continent>{Continent::asia, Continent::northAmerica}));
    EXPECT_EQ(recap.sports, (std::vector<Sport>{Sport::baseball, Sport::americanFootball, Sport::basketball}));

    // The zoo was first seen in 2023, so it is not new in 2024.
    EXPECT_EQ(newPlaceIds(recap), (QStringList{"aquarium-jp", "venue", "no-country"}));
    // The log gives 5 July before 4 July, so the date has to be the earliest visit, not the first
    // one stored.
    EXPECT_EQ(recap.newPlaces[1].date, utc(2024, 7, 4));
}

TEST(YearRecapTest, YearWithoutVisitsIsEmpty) {
    const YearRecap recap = YearRecap::make(2022, catalog(), log(), Calendar::utc()); // only a dropped place
    EXPECT_EQ(recap.visits, 0);
    EXPECT_EQ(recap.visitsByMonth, (std::array<int, 12>{}));
    // Twelve zero counts also tie, but the rule that the earlier month wins must not name January
    // here.
    EXPECT_FALSE(recap.busiestMonth);
    EXPECT_TRUE(recap.newPlaces.empty() && recap.countries.empty() && recap.continents.empty() &&
                recap.sports.empty() && recap.byCollection.empty());
}

TEST(YearRecapTest, CollectionsCountNewPlacesMostFirstThenChecklistOrder) {
    // This local hides the shared catalog() for the rest of the test.
    const PlaceCatalog catalog(
        {
            makePlace("zoo-a", 1, 1, {PlaceKind::zoo}),
            makePlace("zoo-b", 1, 1, {PlaceKind::zoo}),
            venue("mlb-a", League::mlb),
            venue("mlb-b", League::mlb),
            makePlace("aquarium", 1, 1, {PlaceKind::aquarium}),
        },
        "test", "");
    QHash<QString, VisitSummary> entries;
    for (const Place& place : catalog.places())
        entries.insert(place.id, visits({utc(2025, 6, 1)}));
    const YearRecap recap = YearRecap::make(2025, catalog, VisitLog(entries), Calendar::utc());

    ASSERT_EQ(recap.byCollection.size(), 3u);
    // MLB and zoos tie at 2, and the league goes first although the catalog lists the zoos first.
    // Aquariums, with 1, come last.
    EXPECT_EQ(recap.byCollection[0].collection, CollectionID::league(League::mlb));
    EXPECT_EQ(recap.byCollection[1].collection, CollectionID::zoos());
    EXPECT_EQ(recap.byCollection[2].collection, CollectionID::aquariums());
    EXPECT_EQ(recap.byCollection[0].count, 2);
    EXPECT_EQ(recap.byCollection[2].count, 1);
}

TEST(YearRecapTest, YearIsJudgedInTheCalendarsZone) {
    // Berlin is one hour ahead of UTC in winter, so 23:00 on 31 December is 00:00 on 1 January
    // 2025 there.
    const VisitLog late({{"zoo-old", visits({utc(2024, 12, 31, 23)})}});
    const Calendar berlin = Calendar::gregorian(QTimeZone("Europe/Berlin"));
    EXPECT_EQ(YearRecap::years(late, berlin), (std::vector<int>{2025}));
    EXPECT_EQ(YearRecap::make(2025, catalog(), late, berlin).visitsByMonth[0], 1);
    EXPECT_EQ(YearRecap::make(2024, catalog(), late, Calendar::utc()).visitsByMonth[11], 1);
}

} // namespace
