/*
 * Checks the ordering and summary rules of place records, visits and photos, and the values a home
 * setting gives back. No store is opened: the objects are linked to each other in memory, and the
 * order of linking is the stored order that ties fall back on. recordWith builds such a graph from
 * short specs and can hand out the visits, so that a test can name the expected order by index.
 */
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace records;
using sitemere::Date;

namespace {

Date day(int month, int dayOfMonth) {
    return Date::fromDateTime(QDateTime(QDate(2024, month, dayOfMonth), QTime(12, 0), Qt::UTC));
}

struct VisitSpec {
    std::optional<Date> date;
    Date created;
    int rating = 0;
};

// Visits are linked in the order of the specs, and made, when given, receives them in that same
// order. The link is checked with EXPECT because a fatal assertion cannot be used in a function
// that returns a value.
PlaceRecord recordWith(const std::vector<VisitSpec>& specs, std::vector<VisitEntry>* made = nullptr) {
    PlaceRecord record(QStringLiteral("p"));
    for (const VisitSpec& spec : specs) {
        VisitEntry visit(spec.date);
        visit.setCreated(spec.created);
        visit.setRating(spec.rating);
        EXPECT_TRUE(visit.setRecord(record));
        if (made)
            made->push_back(visit);
    }
    return record;
}

} // namespace

TEST(Records, SortedVisitsPutDatedOnesFirstLatestFirst) {
    std::vector<VisitEntry> made;
    const PlaceRecord record = recordWith(
        {{day(5, 3), day(5, 3)}, {std::nullopt, day(7, 2)}, {day(6, 1), day(6, 1)}, {std::nullopt, day(7, 5)}}, &made);
    // The dated visits come first, 1 June before 3 May. The undated ones follow by creation time,
    // 5 July before 2 July.
    EXPECT_EQ(record.sortedVisits(), (std::vector<VisitEntry>{made[2], made[0], made[3], made[1]}));
}

TEST(Records, EqualKeysKeepTheirStoredOrder) {
    std::vector<VisitEntry> made;
    // The first two visits share a date but not a creation time, and the later created one still
    // stays second: creation time does not break ties between dated visits.
    const PlaceRecord record = recordWith(
        {{day(1, 1), day(1, 1)}, {day(1, 1), day(2, 2)}, {std::nullopt, day(3, 3)}, {std::nullopt, day(3, 3)}}, &made);
    EXPECT_EQ(record.sortedVisits(), made);

    VisitEntry visit(std::nullopt);
    std::vector<VisitPhoto> photos;
    for (double created : {20.0, 10.0, 20.0}) {
        VisitPhoto photo(std::nullopt, std::nullopt);
        photo.setCreated(Date{created});
        ASSERT_TRUE(photo.setVisit(visit));
        photos.push_back(photo);
    }
    // Photos run from oldest to newest: 10 comes first, then the two made at 20 in the order they
    // were linked.
    EXPECT_EQ(visit.sortedPhotos(), (std::vector<VisitPhoto>{photos[1], photos[0], photos[2]}));
}

TEST(Records, SummaryCountsVisitsAndTakesTheLatestRating) {
    const Date now = day(6, 10);
    struct Case {
        const char* name;
        std::vector<VisitSpec> visits;
        std::vector<Date> dates;
        int undated;
        int rating;
    };
    // The rating comes from the latest visit that has one above zero, an undated visit being
    // placed by its creation time. In the fourth case the dated visit lies 365 days back with a 5
    // and the undated one was logged a day ago with a 2, so the result is 2.
    const std::vector<Case> cases{
        {"no visits", {}, {}, 0, 0},
        {"dates in stored order, repeats kept",
         {{day(3, 1), now}, {day(1, 1), now}, {day(3, 1), now}, {std::nullopt, now}},
         {day(3, 1), day(1, 1), day(3, 1)},
         1,
         0},
        {"negative and zero ratings are no rating",
         {{day(1, 1), now, -2}, {day(2, 1), now, 0}},
         {day(1, 1), day(2, 1)},
         0,
         0},
        {"an undated visit counts from when it was logged",
         {{now.addingSeconds(-365 * 86400.0), now, 5}, {std::nullopt, now.addingSeconds(-86400), 2}},
         {now.addingSeconds(-365 * 86400.0)},
         1,
         2},
        {"equal moments: the first stored wins",
         {{day(4, 4), now, 3}, {day(4, 4), now, 5}},
         {day(4, 4), day(4, 4)},
         0,
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto summary = recordWith(test.visits).summary();
        EXPECT_EQ(summary.dates, test.dates);
        EXPECT_EQ(summary.undated, test.undated);
        EXPECT_EQ(summary.rating, test.rating);
        EXPECT_FALSE(summary.wantToGo);
    }
    PlaceRecord wanted(QStringLiteral("w"));
    wanted.setWantToGo(true);
    EXPECT_TRUE(wanted.summary().wantToGo);
}

TEST(Records, HomeGivesItsPoint) {
    const Date before = Date::now();
    const HomeSetting home(QStringLiteral("Home"), 40.7, -74.0);
    EXPECT_DOUBLE_EQ(home.point().latitude, 40.7);
    EXPECT_DOUBLE_EQ(home.point().longitude, -74.0);
    EXPECT_GE(home.updated(), before);
}
