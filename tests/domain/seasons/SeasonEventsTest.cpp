/*
 * Checks the seasonal rules against fixed dates: which zones glow, which line or animal a day gets
 * and which longitude is in focus. Calendar dates are built with at(), which turns a wall-clock
 * time in a named zone into a Date. Functions that depend on the local day also take a Calendar,
 * while the New Year wave and the Christmas midnight need only the Date. SeasonFocus ties these
 * together: for Christmas Eve and New Year plans it must give the longitudes that ChristmasEve and
 * NewYearWave give.
 */
#include "domain/seasons/ChristmasEve.h"
#include "domain/seasons/July4.h"
#include "domain/seasons/LunarNewYear.h"
#include "domain/seasons/NewYearWave.h"
#include "domain/seasons/SantaLines.h"
#include "domain/seasons/SeasonFocus.h"

#include "SeasonTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitemere;
using seasons_test::at;
using seasons_test::calendarIn;
using Zone = NewYearWave::Zone;

namespace sitemere::NewYearWave {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// Zone. A failed comparison of zones, even of a whole vector, then prints readable triples.
inline void PrintTo(const Zone& zone, std::ostream* os) {
    *os << "(" << zone.offset << ", " << zone.longitude << ", " << zone.strength << ")";
}
} // namespace sitemere::NewYearWave

namespace {

// The expected front is 7.5 − 15 × UTC hours: 10:00 gives −142.5, the eastern edge of Kiritimati's
// zone, and 00:30 gives 0, the middle of zone 0. The expected glow falls from 1.0 by 0.375 an
// hour: 0.8125 after half an hour, 0.4375 after ninety minutes. Midnight at UTC−12 is 12:00 UTC,
// and the wave is over two hours later, at 14:00.
TEST(NewYearWaveTest, WaveFollowsMidnightWestwards) {
    struct Case {
        const char* name;
        Date date;
        NewYearWave::Phase phase;
        // Empty before and after the wave, but also at 13:30 while the phase is still during: the
        // last zone's midnight is then ninety minutes old. The front is empty in the same cases.
        std::optional<int> midnightOffset;
        std::optional<double> front;
        // Has a value even where the front has none: −150 while the first zone waits and −180
        // while the last one finishes.
        std::optional<double> focus;
        std::vector<Zone> zones;
        QString note;
    };
    // Halves and sixteenths such as −142.5 and 0.8125 are exact in binary, so the loop can compare
    // these doubles with plain equality.
    const std::vector<Case> cases = {
        {"just before Kiritimati",
         at(2026, 12, 31, 9, 59),
         NewYearWave::Phase::before,
         std::nullopt,
         std::nullopt,
         -150.0,
         {{14, -150, 0.3}},
         "Fireworks are getting ready to welcome 2027, starting in Kiritimati."},
        {"Kiritimati's midnight",
         at(2026, 12, 31, 10, 0),
         NewYearWave::Phase::during,
         14,
         -142.5,
         -142.5,
         {{14, -150, 1.0}},
         "Fireworks over Kiritimati: it's midnight there, welcome 2027!"},
        {"half past in London",
         at(2027, 1, 1, 0, 30),
         NewYearWave::Phase::during,
         0,
         0.0,
         0.0,
         {{0, 0, 0.8125}, {1, 15, 0.4375}},
         "Fireworks over London, Lisbon and Accra: it's midnight there, welcome 2027!"},
        {"last zone finishing",
         at(2027, 1, 1, 13, 30),
         NewYearWave::Phase::during,
         std::nullopt,
         std::nullopt,
         -180.0,
         {{-12, -180, 0.4375}},
         "Fireworks are finishing the New Year wave around the globe."},
        {"all done",
         at(2027, 1, 1, 14, 0),
         NewYearWave::Phase::after,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {},
         "Happy New Year! Every time zone has welcomed 2027."},
    };
    for (const Case& c : cases) {
        // A failed EXPECT doesn't end the loop, so the trace is what tells which case it belongs
        // to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewYearWave::phase(c.date), c.phase);
        EXPECT_EQ(NewYearWave::midnightOffset(c.date), c.midnightOffset);
        EXPECT_EQ(NewYearWave::frontLongitude(c.date), c.front);
        EXPECT_EQ(NewYearWave::focusLongitude(c.date), c.focus);
        // After the wave zones() returns a full list of faint zones, not the empty one in the
        // table, so the next test covers that case.
        if (c.phase != NewYearWave::Phase::after) {
            EXPECT_EQ(NewYearWave::zones(c.date), c.zones);
        }
        EXPECT_EQ(NewYearWave::note(c.date), c.note);
    }
}

// Whole-hour offsets from −12 to 14 make 12 + 1 + 14 = 27 zones, in ascending order. The size is
// asserted first because front() and back() need a non-empty list.
TEST(NewYearWaveTest, AfterTheWaveEveryZoneGlowsFaintly) {
    const auto zones = NewYearWave::zones(at(2027, 1, 1, 14, 0));
    ASSERT_EQ(zones.size(), 27u);
    EXPECT_EQ(zones.front(), (Zone{-12, -180, 0.15}));
    EXPECT_EQ(zones.back(), (Zone{14, -150, 0.15}));
}

// 23:00 in Auckland, on summer time, is 10:00 UTC the same day. The year is the one to be
// welcomed, so early December 2026 already answers 2027.
TEST(NewYearWaveTest, DecemberLooksForwardToNextYearInAnyZone) {
    const Date date = at(2026, 12, 5, 23, 0, "Pacific/Auckland");
    EXPECT_EQ(NewYearWave::year(date), 2027);
    EXPECT_EQ(NewYearWave::phase(date), NewYearWave::Phase::before);
    EXPECT_EQ(NewYearWave::note(date), "Fireworks are getting ready to welcome 2027, starting in Kiritimati.");
}

// Longitude is offset × 15, wrapped at the date line: 13 gives 195, which becomes −165, and 12 and
// −12 meet at −180. An offset without places of its own, such as 99, gets the same text as −12.
TEST(NewYearWaveTest, LongitudesAndPlacesOfZones) {
    EXPECT_EQ(NewYearWave::longitude(12), -180.0);
    EXPECT_EQ(NewYearWave::longitude(-12), -180.0);
    EXPECT_EQ(NewYearWave::longitude(13), -165.0);
    EXPECT_EQ(NewYearWave::longitude(14), -150.0);
    EXPECT_EQ(NewYearWave::places(-12), "the last islands of the year");
    EXPECT_EQ(NewYearWave::places(99), "the last islands of the year");
    EXPECT_EQ(NewYearWave::places(-5), "New York, Toronto and Lima");
}

// From noon UTC on, the zone at midnight is 24 minus the hour, and before noon it is minus the
// hour: 23:00 gives 1, 11:30 gives −11, and 12:00 gives 12 rather than −12. The longitude keeps
// the minutes: 11:30 gives 7.5 − 172.5 = −165. The 1969 date lies seven days and an hour before
// 1970, where a plain remainder would be −3600 seconds instead of 82800.
TEST(ChristmasEveTest, MidnightZoneAndLongitudeFollowTheUtcHour) {
    struct Case {
        int hour, minute;
        int offset;
        double longitude;
    };
    for (const Case c :
         {Case{12, 0, 12, -172.5}, Case{23, 0, 1, 22.5}, Case{0, 0, 0, 7.5}, Case{11, 30, -11, -165.0}}) {
        const Date date = at(2026, 12, 24, c.hour, c.minute);
        EXPECT_EQ(ChristmasEve::midnightZoneOffset(date), c.offset) << c.hour;
        EXPECT_DOUBLE_EQ(ChristmasEve::midnightLongitude(date), c.longitude) << c.hour;
    }
    // Before 1970 the day's seconds are taken non-negative.
    EXPECT_EQ(ChristmasEve::midnightZoneOffset(at(1969, 12, 24, 23, 0)), 1);
}

// 2026 is six steps after the Rat and 2032 a full cycle. 2019 is one step before it, so the count
// must wrap to the end of the list.
TEST(LunarNewYearTest, AnimalsCycleEveryTwelveYears) {
    EXPECT_EQ(LunarNewYear::animal(2020), "Rat");
    EXPECT_EQ(LunarNewYear::animal(2032), "Rat");
    EXPECT_EQ(LunarNewYear::animal(2026), "Horse");
    EXPECT_EQ(LunarNewYear::animal(2019), "Pig");
}

// The day is 17 February in 2026, and the 16th gets the "tomorrow" wording. Further ahead, as on
// 10 January 2036, the note already names that year's animal.
TEST(LunarNewYearTest, NoteSaysTomorrowOnlyBeforeTheDay) {
    const Calendar utc = Calendar::utc();
    EXPECT_EQ(LunarNewYear::note(at(2026, 2, 16, 12), utc),
              "Lanterns drifting up: the Year of the Horse begins tomorrow.");
    EXPECT_EQ(LunarNewYear::note(at(2026, 2, 17, 12), utc), "Lanterns drifting up for the Year of the Horse.");
    EXPECT_EQ(LunarNewYear::note(at(2036, 1, 10, 12), utc), "Lanterns drifting up for the Year of the Dragon.");
    // 20:00 UTC on the 16th is already the 17th in Shanghai.
    EXPECT_EQ(LunarNewYear::note(at(2026, 2, 16, 20), calendarIn("Asia/Shanghai")),
              "Lanterns drifting up for the Year of the Horse.");
}

// Clicks 1, 4 and 7 leave 1 when divided by 3 and are the countdown's turn. Click 4 falls on the
// 26th, when Christmas is 364 days off, and gets a list line instead. A negative count such as −3
// must still pick a line.
TEST(SantaLinesTest, CountdownOnEveryThirdClickElseTheLineList) {
    const Calendar utc = Calendar::utc();
    struct Case {
        int clicks;
        Date date;
        QString line;
    };
    const Case cases[] = {
        {1, at(2026, 12, 1, 9), "Ho ho ho! Only 24 sleeps to go."},
        {2, at(2026, 12, 1, 9), "Just passing through. Mind the snow!"},
        {8, at(2026, 12, 1, 9), "Ho ho ho! Have you been good this year?"},
        {4, at(2026, 12, 26, 9), "Cocoa break? Maybe after one more lap."},
        {7, at(2026, 12, 24, 9), "Tonight's the big night! Better get some sleep."},
        {1, at(2026, 12, 25, 23, 59), "Merry Christmas! The sleigh is empty and my boots are full of snow."},
        {-3, at(2026, 12, 25, 9), "Every stop is on my list. Is yours?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SantaLines::line(c.clicks, c.date, utc), c.line) << c.clicks;
}

// Counts between local dates, so the hour doesn't matter: 23:00 on the 25th is still 0. From the
// 26th on, the target is next year's Christmas. From 7 March the sum is 24 + 244 + 25 = 293.
TEST(SantaLinesTest, DaysUntilChristmasCountCalendarDays) {
    const Calendar utc = Calendar::utc();
    EXPECT_EQ(SantaLines::daysUntilChristmas(at(2026, 12, 25, 23), utc), 0);
    EXPECT_EQ(SantaLines::daysUntilChristmas(at(2026, 12, 24), utc), 1);
    EXPECT_EQ(SantaLines::daysUntilChristmas(at(2026, 12, 26), utc), 364);
    EXPECT_EQ(SantaLines::daysUntilChristmas(at(2027, 12, 26), utc), 365); // 2028 is a leap year
    // Across the spring clock change a 23-hour day still counts as one.
    EXPECT_EQ(SantaLines::daysUntilChristmas(at(2026, 3, 7, 12, 0, "America/New_York"), calendarIn("America/New_York")),
              293);
    // A date that is not a number gives 0, the same answer as Christmas Day.
    EXPECT_EQ(SantaLines::daysUntilChristmas(Date{std::numeric_limits<double>::quiet_NaN()}, utc), 0);
}

// The plan picks the season, not the date: July 4 answers −96 even for a date in December.
// Christmas has a focus only when the plan's eve flag is set.
TEST(SeasonFocusTest, LongitudeByPlan) {
    const Date eveNoon = at(2026, 12, 24, 12);
    const auto plan = [](Season season, bool eve = false) {
        return std::optional<SeasonPlan>(SeasonPlan{season, SeasonMotion::animated, eve});
    };
    EXPECT_EQ(SeasonFocus::longitude(std::nullopt, eveNoon), std::nullopt);
    EXPECT_EQ(SeasonFocus::longitude(plan(Season::christmas, true), eveNoon), -172.5);
    EXPECT_EQ(SeasonFocus::longitude(plan(Season::christmas, false), eveNoon), std::nullopt);
    EXPECT_EQ(SeasonFocus::longitude(plan(Season::newYear), at(2026, 12, 31, 10)), -142.5);
    EXPECT_EQ(SeasonFocus::longitude(plan(Season::july4), eveNoon), -96.0);
    for (const Season s : {Season::halloween, Season::valentine, Season::lunarNewYear})
        EXPECT_EQ(SeasonFocus::longitude(plan(s), eveNoon), std::nullopt);
}

// Pins the count and both ends of the list: longitude −74.01 first, −115.14 last.
TEST(SeasonEventsTest, SitesAreListedEastCoastFirst) {
    ASSERT_EQ(July4::sites.size(), 24u);
    EXPECT_EQ(July4::sites.front(), (GeoPoint{40.71, -74.01}));
    EXPECT_EQ(July4::sites.back(), (GeoPoint{36.17, -115.14}));
}

// These values must give no midnight zone and no front, yet still a usable note. The Christmas
// offset has to stay within −11 to 12, the span that the 24 UTC hours map to.
TEST(SeasonEventsTest, DatesNoCalendarCanHoldGiveQuietAnswers) {
    for (const double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        const Date date{seconds};
        EXPECT_FALSE(NewYearWave::midnightOffset(date));
        EXPECT_FALSE(NewYearWave::frontLongitude(date));
        EXPECT_FALSE(NewYearWave::note(date).isEmpty());
        const int offset = ChristmasEve::midnightZoneOffset(date);
        EXPECT_TRUE(offset >= -11 && offset <= 12) << offset;
        EXPECT_TRUE(LunarNewYear::note(date, Calendar::utc()).startsWith("Lanterns drifting up for the Year of the"));
    }
}

} // namespace
