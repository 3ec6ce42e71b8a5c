/*
 * Checks the arithmetic of CollectionProgress, the summaries in VisitLog, and the answers that
 * PlaceCatalog gives when it is combined with a log. The catalog holds the places and the log
 * holds visits by id, and the two need not agree: ids missing on either side are part of the
 * inputs. Many cases sit at the edges, such as empty totals, negative counts, dates and
 * coordinates that are not finite, and ties in distance.
 */
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/progress/VisitLog.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sitemere;

namespace {

// Counts in seconds, 86400 to the day, so a larger n is a later date.
Date day(double n) {
    return Date{n * 86400};
}

// The id serves as the name as well, and zoo is the only kind, so the aquarium collection is empty
// in the catalogs made from these places.
Place zoo(const char* id, double latitude, double longitude, const char* country = "US") {
    Place place;
    place.id = QString::fromLatin1(id);
    place.name = place.id;
    place.latitude = latitude;
    place.longitude = longitude;
    place.country = QString::fromLatin1(country);
    place.kinds = {PlaceKind::zoo};
    return place;
}

} // namespace

TEST(CollectionProgressTest, PercentAndText) {
    // Rounding must not hide a start or fake an end. 1 of 250 is 0.4 percent and gives 1 with the
    // text "<1%", while 199 of 200 is 99.5 percent and stays at 99. In between, halves round up: 1
    // of 8 is 12.5 and gives 13. Counts above the total stop at 100, and negative counts or totals
    // give 0.
    const struct {
        int visited;
        int total;
        int percent;
        const char* text;
    } cases[] = {
        {0, 0, 0, "0%"},   {1, 250, 1, "<1%"},    {1, 200, 1, "1%"},   {1, 8, 13, "13%"},
        {2, 3, 67, "67%"}, {199, 200, 99, "99%"}, {5, 5, 100, "100%"}, {6, 5, 100, "100%"},
        {3, 8, 38, "38%"}, {-1, 5, 0, "0%"},      {3, -1, 0, "0%"},
    };
    for (const auto& c : cases) {
        const CollectionProgress progress{c.visited, c.total};
        EXPECT_EQ(progress.percent(), c.percent) << c.visited << "/" << c.total;
        EXPECT_EQ(progress.percentText(), QString::fromLatin1(c.text)) << c.visited << "/" << c.total;
    }
}

TEST(CollectionProgressTest, FractionCompletionAndRemaining) {
    // With nothing to visit, the collection is not complete, although 0 of 0 leaves nothing
    // remaining.
    const CollectionProgress none{0, 0};
    EXPECT_EQ(none.fraction(), 0);
    EXPECT_FALSE(none.isComplete());
    EXPECT_EQ(none.remaining(), 0);
    // The fraction is not capped, so 6 of 5 gives 1.2, unlike the percentage, which stops at 100.
    // Callers that draw a bar from it must allow for values above 1.
    const CollectionProgress over{6, 5};
    EXPECT_DOUBLE_EQ(over.fraction(), 1.2);
    EXPECT_TRUE(over.isComplete());
    EXPECT_EQ(over.remaining(), 0);
    // Plain int arithmetic would overflow on total minus visited here. The result has to stay at
    // the largest int.
    EXPECT_EQ((CollectionProgress{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}.remaining()),
              std::numeric_limits<int>::max());
}

TEST(VisitLogTest, SummariesAndSets) {
    // The summaries hold the dates, the number of undated visits and the wish to go, in that
    // order, before the last number. The dates of "both" are out of order on purpose, since
    // firstDate() has to find the smallest.
    const VisitLog log({{"undated", {{}, 2, false, 0}},
                        {"both", {{day(3), day(1), day(2)}, 0, true, 4}},
                        {"wanted", {{}, 0, true, 0}},
                        {"nothing", {{}, 0, false, 0}}});
    EXPECT_TRUE(log["undated"].visited());
    EXPECT_EQ(log["undated"].visitCount(), 2);
    EXPECT_EQ(log["undated"].firstDate(), std::nullopt);
    EXPECT_EQ(log["both"].firstDate(), day(1));
    EXPECT_EQ(log.visitedIDs(), (QSet<QString>{"undated", "both"}));
    // "both" is wanted too, but it has been visited, so the set of wanted ids leaves it out.
    // wantsToGo() reports the bare mark and is still true for it.
    EXPECT_EQ(log.wantIDs(), (QSet<QString>{"wanted"}));
    EXPECT_TRUE(log.wantsToGo("both"));
    EXPECT_FALSE(log.visited("nothing"));
    EXPECT_FALSE(log.visited("absent"));
    EXPECT_FALSE(log.wantsToGo("absent"));
    // Asking for an unknown id gives an empty summary, so callers need no check beforehand.
    EXPECT_EQ(log["absent"], VisitSummary{});
}

TEST(VisitLogTest, NonFiniteDatesAreNeverTheFirstDate) {
    // Minus infinity would win a plain search for the smallest date, and NaN compares false with
    // everything, so both have to be skipped.
    const VisitSummary summary{{Date{std::nan("")}, day(5), Date{-INFINITY}}, 0, false, 0};
    EXPECT_EQ(summary.firstDate(), day(5));
    // A date that cannot be used still stands for a visit.
    EXPECT_TRUE((VisitSummary{{Date{std::nan("")}}, 0, false, 0}.visited()));
}

TEST(CatalogProgressTest, ProgressCountriesAndContinentsSkipUnknownIds) {
    // The codes cover the same country in two spellings, an empty code, and "XX", which belongs to
    // no continent.
    const PlaceCatalog catalog(
        {zoo("a", 0, 0, "US"), zoo("b", 0, 1, "us"), zoo("c", 0, 2, ""), zoo("d", 0, 3, "XX"), zoo("e", 0, 4, "FR")},
        QStringLiteral("v"), QString());
    // "e" is only wanted and "gone" is not in the catalog, so neither counts as visited. That
    // leaves four of the five zoos.
    const VisitLog log({{"a", {{}, 1, false, 0}},
                        {"b", {{}, 1, false, 0}},
                        {"c", {{}, 1, false, 0}},
                        {"d", {{}, 1, false, 0}},
                        {"e", {{}, 0, true, 0}},
                        {"gone", {{}, 1, false, 0}}});
    EXPECT_EQ(catalog.progress(CollectionID::zoos(), log), (CollectionProgress{4, 5}));
    EXPECT_EQ(catalog.progress(CollectionID::aquariums(), log), (CollectionProgress{0, 0}));
    // Codes are taken as written, so "US" and "us" are two entries, and the empty code of "c" is
    // no country.
    EXPECT_EQ(catalog.visitedCountries(log), (QSet<QString>{"US", "us", "XX"}));
    EXPECT_EQ(catalog.visitedContinents(log), (QSet<Continent>{Continent::northAmerica}));
}

TEST(CatalogProgressTest, NearestUnvisitedKeepsCatalogOrderOnTiesAndRefusesNaN) {
    // "visited" is the closest at 1 degree but must be passed over. "east" and "west" both lie 10
    // degrees away, and the tie goes to the one that stands first in the catalog. Being wanted
    // does not make "east" a visited place.
    const PlaceCatalog catalog({zoo("visited", 0, 1), zoo("east", 0, 10), zoo("west", 0, -10), zoo("far", 50, 50)},
                               QStringLiteral("v"), QString());
    const VisitLog log({{"visited", {{day(1)}, 0, false, 0}}, {"east", {{}, 0, true, 0}}});
    const auto nearest = catalog.nearestUnvisited(CollectionID::zoos(), {0, 0}, log);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->place.id, "east");
    // 10 degrees along the equator on a sphere of radius 6371 km is 10 × π / 180 × 6371, about
    // 1111.95 km.
    EXPECT_NEAR(nearest->km, 1111.95, 0.01);
    // A position that is not finite gives no result instead of an arbitrary place. An empty
    // collection, and one where all places have been visited, give none either.
    EXPECT_EQ(catalog.nearestUnvisited(CollectionID::zoos(), {std::nan(""), 0}, log), std::nullopt);
    EXPECT_EQ(catalog.nearestUnvisited(CollectionID::zoos(), {INFINITY, 0}, log), std::nullopt);
    EXPECT_EQ(catalog.nearestUnvisited(CollectionID::aquariums(), {0, 0}, log), std::nullopt);
    const VisitLog all({{"visited", {{}, 1, false, 0}},
                        {"east", {{}, 1, false, 0}},
                        {"west", {{}, 1, false, 0}},
                        {"far", {{}, 1, false, 0}}});
    EXPECT_EQ(catalog.nearestUnvisited(CollectionID::zoos(), {0, 0}, all), std::nullopt);
}
