/*
 * Checks which season a date falls in and what is planned for it. SeasonCalendar finds the first
 * window holding the day, and SeasonResolver joins the season with the Christmas Eve flag, the on
 * switch, reduced motion and a forced choice into an optional plan. SeasonPreference keeps the
 * switch in a defaults store, replaced here by a map in memory. SeasonLaunch reads a forced season
 * and a date from text. Days depend on the time zone, so the tests pass a calendar or zone with
 * each date.
 */
#include "domain/seasons/SeasonCalendar.h"
#include "domain/seasons/ChristmasEve.h"
#include "domain/seasons/SeasonLaunch.h"
#include "domain/seasons/SeasonPreference.h"
#include "domain/seasons/SeasonResolver.h"

#include "SeasonTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace sitemere;
using seasons_test::at;
using seasons_test::calendarIn;

namespace {

TEST(SeasonTest, RawValuesAndTitlesRoundTrip) {
    for (const Season s : season::allCases)
        EXPECT_EQ(season::fromRawValue(season::rawValue(s)), s);
    EXPECT_EQ(season::rawValue(Season::lunarNewYear), "lunarnewyear");
    EXPECT_EQ(season::title(Season::valentine), "Valentine's Day");
    // Raw values are matched with their case, unlike the text given to SeasonLaunch::parse, which
    // accepts "Christmas".
    EXPECT_FALSE(season::fromRawValue("Christmas"));
    EXPECT_EQ(seasonMotion::fromRawValue("still"), SeasonMotion::still);
    EXPECT_FALSE(seasonMotion::fromRawValue("Still"));
}

TEST(SeasonCalendarTest, DaysResolveToTheFirstWindowThatHoldsThem) {
    struct Case {
        int year, month, day;
        std::optional<Season> expected;
    };
    // Many rows sit on the edge of a window: 26 December is still Christmas and 27 December is
    // not. New Year holds on both 31 December and 1 January, so it must work across the change of
    // year.
    const Case cases[] = {
        {2026, 12, 26, Season::christmas},   {2026, 12, 27, std::nullopt},       {2026, 12, 30, std::nullopt},
        {2026, 12, 31, Season::newYear},     {2027, 1, 1, Season::newYear},      {2027, 1, 2, std::nullopt},
        {2026, 10, 24, Season::halloween},   {2026, 10, 31, Season::halloween},  {2026, 11, 1, std::nullopt},
        {2026, 7, 2, Season::july4},         {2026, 7, 6, std::nullopt},         {2032, 2, 11, Season::valentine},
        {2032, 2, 15, Season::lunarNewYear},                              // Valentine wins the overlap
        {2026, 2, 16, Season::lunarNewYear}, {2036, 2, 16, std::nullopt}, // no table entry for 2036
        {2028, 1, 25, Season::lunarNewYear}, {2028, 2, 1, Season::lunarNewYear}, {2028, 2, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeasonCalendar::season(c.month, c.day, c.year), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
        // Noon UTC lies well inside the day, so the lookup by instant must agree with the lookup
        // by month, day and year.
        EXPECT_EQ(SeasonCalendar::season(at(c.year, c.month, c.day, 12), Calendar::utc()), c.expected);
    }
}

TEST(SeasonCalendarTest, LunarNewYearWindowsRunFromTheEveForAWeek) {
    const auto& windows = SeasonCalendar::windows();
    ASSERT_EQ(windows.size(), 15u);
    // The lunar windows checked here sit at index year - 2021: 2026 at 5, 2028 at 7 and 2035 at
    // 14. Both ends belong to the window, so 16 to 23 February is eight days, the eve and the
    // seven after it. A window added ahead of them shifts these indices.
    EXPECT_EQ(windows[5], SeasonWindow(Season::lunarNewYear, {2, 16}, {2, 23}, 2026));
    EXPECT_EQ(windows[7], SeasonWindow(Season::lunarNewYear, {1, 25}, {2, 1}, 2028));
    EXPECT_EQ(windows[14], SeasonWindow(Season::lunarNewYear, {2, 7}, {2, 14}, 2035));
}

TEST(SeasonCalendarTest, DayIsJudgedInTheCalendarsTimeZone) {
    // 02:00 UTC on 25 December is still Christmas Eve in New York.
    const Date instant = at(2026, 12, 25, 2, 0);
    EXPECT_TRUE(ChristmasEve::isEve(instant, calendarIn("America/New_York")));
    // Sydney is 11 hours ahead of UTC in December, so the same instant is 13:00 on Christmas Day
    // there.
    EXPECT_FALSE(ChristmasEve::isEve(instant, calendarIn("Australia/Sydney")));

    const auto newYork =
        SeasonResolver::plan(true, false, SeasonOverride::none(), instant, calendarIn("America/New_York"));
    const auto sydney =
        SeasonResolver::plan(true, false, SeasonOverride::none(), instant, calendarIn("Australia/Sydney"));
    // Both plans are optional, so the test must stop here if either is empty, before they are
    // dereferenced.
    ASSERT_TRUE(newYork && sydney);
    EXPECT_TRUE(newYork->christmasEve);
    EXPECT_FALSE(sydney->christmasEve);
}

TEST(SeasonCalendarTest, LastMillisecondOfADayBelongsToThatDay) {
    // This is 0.3 ms before midnight. Rounding to the nearest millisecond would land on midnight
    // and move the instant into 25 December, so the conversion must not round up.
    const Date almostMidnight = at(2026, 12, 25).addingSeconds(-0.0003);
    EXPECT_TRUE(ChristmasEve::isEve(almostMidnight, Calendar::utc()));
    EXPECT_EQ(SeasonCalendar::season(at(2026, 12, 27).addingSeconds(-0.0003), Calendar::utc()), Season::christmas);
}

TEST(SeasonResolverTest, PlansFollowTheSwitchesAndTheOverride) {
    struct Case {
        const char* name;
        bool enabled, reduceMotion;
        SeasonOverride forced;
        Date date;
        std::optional<SeasonPlan> expected;
    };
    // The switch beats everything, even a forced season. A forced season needs no window, as July
    // 4 in March shows. The eve flag needs both 24 December and Christmas as the chosen season, so
    // New Year forced on that day leaves it false.
    const Case cases[] = {
        {"eve", true, false, SeasonOverride::none(), at(2026, 12, 24, 12),
         SeasonPlan{Season::christmas, SeasonMotion::animated, true}},
        {"christmas day", true, false, SeasonOverride::none(), at(2026, 12, 25, 12),
         SeasonPlan{Season::christmas, SeasonMotion::animated, false}},
        {"reduce motion", true, true, SeasonOverride::none(), at(2026, 10, 31, 12),
         SeasonPlan{Season::halloween, SeasonMotion::still, false}},
        {"no window", true, false, SeasonOverride::none(), at(2026, 3, 3, 12), std::nullopt},
        {"switched off", false, false, SeasonOverride::force(Season::july4), at(2026, 7, 4, 12), std::nullopt},
        {"forced season", true, false, SeasonOverride::force(Season::july4), at(2026, 3, 3, 12),
         SeasonPlan{Season::july4, SeasonMotion::animated, false}},
        {"forced off", true, false, SeasonOverride::off(), at(2026, 12, 25, 12), std::nullopt},
        {"forced christmas on the eve", true, true, SeasonOverride::force(Season::christmas), at(2026, 12, 24, 12),
         SeasonPlan{Season::christmas, SeasonMotion::still, true}},
        {"forced new year on the eve", true, false, SeasonOverride::force(Season::newYear), at(2026, 12, 24, 12),
         SeasonPlan{Season::newYear, SeasonMotion::animated, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeasonResolver::plan(c.enabled, c.reduceMotion, c.forced, c.date, Calendar::utc()), c.expected)
            << c.name;
}

TEST(SeasonResolverTest, DateNoCalendarCanHoldGivesNoPlan) {
    // NaN fails every ordered comparison, and 1e300 is far beyond any integer count of
    // milliseconds. Both must be caught before a conversion to an integer, which C++ leaves
    // undefined for such values.
    const Date nonsense{std::numeric_limits<double>::quiet_NaN()};
    EXPECT_FALSE(SeasonResolver::plan(true, false, SeasonOverride::none(), nonsense, Calendar::utc()));
    EXPECT_FALSE(SeasonResolver::plan(true, false, SeasonOverride::none(), Date{1e300}, Calendar::utc()));
}

// Keeps settings in a plain map that is public, so a test can plant a value of the wrong type or
// look at what was written.
class MapDefaults : public UserDefaults {
  public:
    std::optional<QJsonValue> value(const QString& key) const override {
        const auto found = values.find(key);
        // A missing key gives nullopt, which differs from a stored JSON null: that comes back as
        // an optional with a value.
        return found == values.end() ? std::nullopt : std::optional<QJsonValue>(found->second);
    }
    void setValue(const QString& key, const QJsonValue& value) override { values[key] = value; }

    std::map<QString, QJsonValue> values;
};

TEST(SeasonPreferenceTest, OnlyAStoredBooleanTurnsTheScenesOff) {
    MapDefaults defaults;
    EXPECT_TRUE(SeasonPreference::isOn(defaults));

    // A string or a number that merely looks false is not a JSON boolean, so the scenes stay on,
    // just as they do with nothing stored.
    defaults.values["seasonalScenes"] = QStringLiteral("false");
    EXPECT_TRUE(SeasonPreference::isOn(defaults));
    defaults.values["seasonalScenes"] = 0;
    EXPECT_TRUE(SeasonPreference::isOn(defaults));

    SeasonPreference::set(false, defaults);
    EXPECT_EQ(defaults.values["seasonalScenes"], QJsonValue(false));
    EXPECT_FALSE(SeasonPreference::isOn(defaults));
}

TEST(SeasonLaunchTest, SeasonTextForcesASeasonOrTheScenesOff) {
    const QTimeZone utc = QTimeZone::utc();
    // Letter case is ignored here. The text "none" means off(), while SeasonOverride::none() means
    // that nothing is forced; unknown text such as "easter" gives the latter and leaves the choice
    // to the calendar.
    EXPECT_EQ(SeasonLaunch::parse(QStringLiteral("Christmas"), std::nullopt, utc).season,
              SeasonOverride::force(Season::christmas));
    EXPECT_EQ(SeasonLaunch::parse(QStringLiteral("OFF"), std::nullopt, utc).season, SeasonOverride::off());
    EXPECT_EQ(SeasonLaunch::parse(QStringLiteral("none"), std::nullopt, utc).season, SeasonOverride::off());
    EXPECT_EQ(SeasonLaunch::parse(QStringLiteral("easter"), std::nullopt, utc).season, SeasonOverride::none());
    EXPECT_EQ(SeasonLaunch::parse(std::nullopt, std::nullopt, utc), SeasonLaunch{});

    const SeasonLaunch withDate = SeasonLaunch::parse(std::nullopt, QStringLiteral("2026-12-24"), utc);
    // A date without a time stands for noon in the given zone.
    EXPECT_EQ(withDate.date, at(2026, 12, 24, 12));
}

TEST(SeasonLaunchTest, DatesReadInTheGivenZone) {
    const QTimeZone tokyo = seasons_test::zone("Asia/Tokyo");
    EXPECT_EQ(SeasonLaunch::parseDate("2026-12-24", tokyo), at(2026, 12, 24, 12, 0, "Asia/Tokyo"));
    EXPECT_EQ(SeasonLaunch::parseDate("2026-12-24T23:30", tokyo), at(2026, 12, 24, 23, 30, "Asia/Tokyo"));
    // The whole text has to match: another field order, hour 25, month 13 and anything after a
    // good date all give no date.
    for (const char* bad : {"24.12.2026", "", "2026-12-24T25:00", "2026-13-01", "2026-12-24 trailing"})
        EXPECT_FALSE(SeasonLaunch::parseDate(QString::fromLatin1(bad), tokyo)) << bad;
}

TEST(SeasonLaunchTest, NoonIsMidnightPlusTwelveHoursOnAClockChangeDay) {
    // Clocks go forward at 02:00 on 8 March 2026 in New York: noon by the
    // clock is 11 hours after midnight, so the launch date lies at 13:00.
    EXPECT_EQ(SeasonLaunch::parseDate("2026-03-08", seasons_test::zone("America/New_York")),
              at(2026, 3, 8, 13, 0, "America/New_York"));
}

} // namespace
