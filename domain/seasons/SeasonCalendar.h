// The days of the year on which each season applies.
#pragma once

#include "domain/seasons/Season.h"
#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <compare>
#include <map>
#include <optional>
#include <vector>

namespace sitemere {

struct MonthDay {
    int month = 1;
    int day = 1;

    MonthDay() = default;
    MonthDay(int monthOfYear, int dayOfMonth) : month(monthOfYear), day(dayOfMonth) {}

    auto operator<=>(const MonthDay&) const = default;
    bool operator==(const MonthDay&) const = default;
};

// The days on which a season applies, both ends included. A window whose end
// lies before its start runs over New Year. A window with a year applies in
// that year only.
struct SeasonWindow {
    Season season = Season::christmas;
    MonthDay start;
    MonthDay end;
    std::optional<int> year;

    SeasonWindow() = default;
    SeasonWindow(Season which, MonthDay first, MonthDay last, std::optional<int> onlyYear = std::nullopt)
        : season(which), start(first), end(last), year(onlyYear) {}

    bool contains(MonthDay day, int year) const;

    bool operator==(const SeasonWindow&) const = default;
};

namespace SeasonCalendar {

// The day of Lunar New Year, by year, for the years we know it.
const std::map<int, MonthDay>& lunarNewYearDays();

// Every window in precedence order: where windows overlap, the first wins.
const std::vector<SeasonWindow>& windows();

std::optional<Season> season(int month, int day, int year);
// The date's day judged in the given calendar and its time zone.
std::optional<Season> season(Date date, const Calendar& calendar);

} // namespace SeasonCalendar
} // namespace sitemere
