/*
 * Checks the badge table and how badges are earned from a catalog and a visit log. Each test
 * builds a small catalog, gives some of its ids visit summaries and looks up the resulting
 * statuses by badge id. A visit can be dated or undated, and that difference runs through the
 * tests: undated visits count towards a badge, but they can leave the day it was earned unknown.
 * Targets of the badges for whole leagues come from the catalog, so they change with the places in
 * it.
 */
#include "domain/progress/Badges.h"

#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include <gtest/gtest.h>

using namespace sitemere;

namespace {

// Counts in seconds at 86400 to the day, so day(5) is 432000. The tests only need the days to be
// distinct and in order.
Date day(double n) {
    return Date{n * 86400};
}

// The id doubles as the name. The park flags are not set here, so a US national park needs its
// flag set afterwards.
Place place(const QString& id, std::vector<PlaceKind> kinds, const char* country = "US",
            std::vector<Tenant> tenants = {}) {
    Place result;
    result.id = id;
    result.name = id;
    result.country = QString::fromLatin1(country);
    result.kinds = std::move(kinds);
    result.tenants = std::move(tenants);
    return result;
}

VisitSummary on(std::vector<Date> dates) {
    return {std::move(dates), 0, false, 0};
}
// One visit without a date: the place counts as visited but has no first date.
VisitSummary undated() {
    return {{}, 1, false, 0};
}

// Returns a reference into the given list, which has to outlive its use. A temporary list is fine
// only within the same expression. A missing id is recorded as a failure, and an empty static
// status is returned so that the test can go on.
const BadgeStatus& statusOf(const std::vector<BadgeStatus>& statuses, const char* id) {
    for (const BadgeStatus& status : statuses) {
        if (status.badge.id == QLatin1String(id))
            return status;
    }
    static const BadgeStatus none;
    ADD_FAILURE() << "no badge " << id;
    return none;
}

} // namespace

TEST(BadgesTest, TableHasThirtyOneBadgesWithCatalogCountsInTheirDetails) {
    // The flag is what makes this park count as a US national park in the badge text.
    Place park = place("park", {PlaceKind::nationalPark});
    park.isUSNationalPark = true;
    const PlaceCatalog catalog({park, place("arena", {PlaceKind::venue}, "US", {{"Hoops", League::nba}})},
                               QStringLiteral("v"), QString());
    const std::vector<Badge> badges = Badges::all(catalog);
    // The indexes below pin the order of the table, so inserting or moving a badge means updating
    // them.
    ASSERT_EQ(badges.size(), 31u);
    EXPECT_EQ(badges[0].id, "first");
    EXPECT_EQ(badges[13].detail, "All 1 US national parks");
    EXPECT_EQ(badges[15].id, "complete.mlb");
    // The number is that of places in the catalog, and the noun follows it: "0 MLB ballparks", but
    // "1 NBA arena".
    EXPECT_EQ(badges[15].detail, "All 0 MLB ballparks");
    EXPECT_EQ(badges[16].detail, "All 0 NFL stadiums");
    EXPECT_EQ(badges[18].detail, "All 1 NBA arena");
    EXPECT_EQ(badges[18].glyph, Glyph::basketball);
    EXPECT_EQ(badges[21].title, QString::fromUtf8("Supporters\u2019 Tour"));
    EXPECT_EQ(badges[27].id, "complete.f1");
    EXPECT_EQ(badges[27].glyph, Glyph::flag);
    EXPECT_EQ(badges[30].id, "fbs25");
    // Badges for a whole league lead to that league's collection. The first badge belongs to no
    // single collection and gives nullopt.
    EXPECT_EQ(badges[16].collection(), CollectionID::league(League::nfl));
    EXPECT_EQ(badges[28].collection(), CollectionID::league(League::epl));
    EXPECT_EQ(badges[0].collection(), std::nullopt);
}

TEST(BadgesTest, EmptyLogEarnsNothingAndTargetsFollowTheCatalog) {
    const PlaceCatalog catalog({place("arena", {PlaceKind::venue}, "US", {{"Hoops", League::nba}})},
                               QStringLiteral("v"), QString());
    const auto statuses = Badges::evaluate(catalog, VisitLog());
    ASSERT_EQ(statuses.size(), 31u);
    // This includes badges whose target is 0. A current count of 0 reaches such a target, yet the
    // badge must not count as earned.
    for (const BadgeStatus& status : statuses) {
        EXPECT_EQ(status.current, 0);
        EXPECT_EQ(status.earnedOn, std::nullopt);
        EXPECT_FALSE(status.earned());
    }
    EXPECT_EQ(statusOf(statuses, "complete.nba").target, 1);
    EXPECT_EQ(statusOf(statuses, "complete.nfl").target, 0);
    // With a target of 0 the fraction is 0 and not the result of a division by zero.
    EXPECT_EQ(statusOf(statuses, "complete.nfl").fraction(), 0);
}

TEST(BadgesTest, EarnedDateIsTheFirstVisitOfTheTargetthPlaceInAnyLogOrder) {
    std::vector<Place> zoos;
    for (int i = 0; i < 25; ++i)
        zoos.push_back(place(QStringLiteral("z%1").arg(i), {PlaceKind::zoo}));
    const PlaceCatalog catalog(zoos, QStringLiteral("v"), QString());
    // The first visits fall on days 60, 5 and 51, and the second visit to z0 on day 90 plays no
    // part. Sorted, they start with day 5, which is when a badge for one place is earned, wherever
    // that place stands in the log.
    QHash<QString, VisitSummary> entries{{"z0", on({day(60), day(90)})}, {"z1", on({day(5)})}, {"z2", on({day(51)})}};
    const auto three = Badges::evaluate(catalog, VisitLog(entries));
    EXPECT_EQ(statusOf(three, "first").earnedOn, day(5));
    EXPECT_EQ(statusOf(three, "zoos1").earnedOn, day(5));
    EXPECT_EQ(statusOf(three, "zoos10").current, 3);

    // Adds z3 to z23 on days 103 to 123. With the first three places and the undated z24 this
    // makes exactly 25 visited zoos.
    for (int i = 3; i < 24; ++i)
        entries.insert(QStringLiteral("z%1").arg(i), on({day(100 + i)}));
    entries.insert("z24", undated());
    // This id is not in the catalog. Its day 1 would be the earliest of all, so it would show up
    // as the date of "first" if it were counted.
    entries.insert("unknown", on({day(1)}));
    const auto all = Badges::evaluate(catalog, VisitLog(entries));
    EXPECT_TRUE(statusOf(all, "places25").earned());
    EXPECT_EQ(statusOf(all, "places25").current, 25);
    // Only 24 of the 25 places have a date, so there is no 25th date to name. The badge is earned
    // all the same, while "first" still has its date.
    EXPECT_EQ(statusOf(all, "places25").earnedOn, std::nullopt);
    EXPECT_EQ(statusOf(all, "first").earnedOn, day(5));
}

TEST(BadgesTest, CountriesAndContinentsGroupByCodeAndDateByFirstVisit) {
    const PlaceCatalog catalog({place("us1", {PlaceKind::zoo}, "US"), place("us2", {PlaceKind::zoo}, "US"),
                                place("ca", {PlaceKind::zoo}, "ca"), place("xx", {PlaceKind::zoo}, "XX"),
                                place("fr", {PlaceKind::zoo}, "FR"), place("jp", {PlaceKind::zoo}, "JP")},
                               QStringLiteral("v"), QString());
    // A country dates from the earliest first visit to any of its places, so the US counts from
    // day 2 by us2 and not from day 9.
    QHash<QString, VisitSummary> entries{
        {"us1", on({day(9)})}, {"us2", on({day(2)})}, {"ca", undated()}, {"xx", on({day(1)})}, {"fr", on({day(7)})}};
    const auto four = Badges::evaluate(catalog, VisitLog(entries));
    EXPECT_EQ(statusOf(four, "countries5").current, 4);
    EXPECT_EQ(statusOf(four, "continents5").current, 2); // "ca" maps to North America, "XX" to nothing

    // Japan is the fifth country, and the known dates are now days 1, 2, 3 and 7. Four dates are
    // not enough for a target of five.
    entries.insert("jp", on({day(3)}));
    const auto five = Badges::evaluate(catalog, VisitLog(entries));
    EXPECT_TRUE(statusOf(five, "countries5").earned());
    EXPECT_EQ(statusOf(five, "countries5").earnedOn, std::nullopt); // "ca" has no dated visit

    // With Canada on day 4 the sorted dates are 1, 2, 3, 4 and 7, and the fifth of them, day 7, is
    // when the target was reached.
    entries.insert("ca", on({day(4)}));
    EXPECT_EQ(statusOf(Badges::evaluate(catalog, VisitLog(entries)), "countries5").earnedOn, day(7));
}

TEST(BadgesTest, SportsLeaguesAndTheBigFive) {
    // The stadium is home to a team in each of two leagues, so one visit moves both the nfl and
    // the fbs badge. The two football grounds abroad stand for two of the five leagues in "big5".
    const PlaceCatalog catalog(
        {place("stadium", {PlaceKind::venue}, "US", {{"Pros", League::nfl}, {"College", League::fbs}}),
         place("london", {PlaceKind::venue}, "GB", {{"Reds", League::epl}}),
         place("madrid", {PlaceKind::venue}, "ES", {{"Whites", League::laliga}})},
        QStringLiteral("v"), QString());
    const VisitLog log({{"stadium", undated()}, {"london", undated()}, {"madrid", undated()}});
    const auto statuses = Badges::evaluate(catalog, log);
    // Two sports have been seen, American football and soccer. The second soccer ground adds no
    // further sport.
    EXPECT_EQ(statusOf(statuses, "allrounder").current, 2);
    EXPECT_TRUE(statusOf(statuses, "complete.nfl").earned());
    EXPECT_EQ(statusOf(statuses, "complete.nfl").earnedOn, std::nullopt);
    EXPECT_EQ(statusOf(statuses, "fbs25").current, 1);
    const BadgeStatus& big5 = statusOf(statuses, "big5");
    EXPECT_EQ(big5.current, 2);
    EXPECT_EQ(big5.target, 5);
    // Two of five leagues give 2 / 5 = 0.4.
    EXPECT_DOUBLE_EQ(big5.fraction(), 0.4);
}
