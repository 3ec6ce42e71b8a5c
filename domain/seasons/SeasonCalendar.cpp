#include "domain/seasons/SeasonCalendar.h"

#include <QDate>

namespace sitemere {

bool SeasonWindow::contains(MonthDay day, int inYear) const {
    if (year && *year != inYear)
        return false;
    if (!(end < start))
        return start <= day && day <= end;
    return day >= start || day <= end;
}

namespace SeasonCalendar {
namespace {

std::vector<SeasonWindow> buildWindows() {
    std::vector<SeasonWindow> list = {
        {Season::christmas, {12, 1}, {12, 26}},  {Season::newYear, {12, 31}, {1, 1}},
        {Season::halloween, {10, 24}, {10, 31}}, {Season::july4, {7, 2}, {7, 5}},
        {Season::valentine, {2, 10}, {2, 14}},
    };
    // The lanterns go up on the eve and stay for the first week of the year.
    for (const auto& [year, day] : lunarNewYearDays()) {
        const QDate newYearDay(year, day.month, day.day);
        const QDate eve = newYearDay.addDays(-1);
        const QDate last = newYearDay.addDays(6);
        list.push_back({Season::lunarNewYear, {eve.month(), eve.day()}, {last.month(), last.day()}, year});
    }
    return list;
}

} // namespace

const std::map<int, MonthDay>& lunarNewYearDays() {
    static const std::map<int, MonthDay> days = {
        {2026, {2, 17}}, {2027, {2, 6}},  {2028, {1, 26}}, {2029, {2, 13}}, {2030, {2, 3}},
        {2031, {1, 23}}, {2032, {2, 11}}, {2033, {1, 31}}, {2034, {2, 19}}, {2035, {2, 8}},
    };
    return days;
}

const std::vector<SeasonWindow>& windows() {
    static const std::vector<SeasonWindow> list = buildWindows();
    return list;
}

std::optional<Season> season(int month, int day, int year) {
    const MonthDay monthDay(month, day);
    for (const SeasonWindow& window : windows())
        if (window.contains(monthDay, year))
            return window.season;
    return std::nullopt;
}

std::optional<Season> season(Date date, const Calendar& calendar) {
    const auto parts = calendar.components(date);
    if (!parts)
        return std::nullopt;
    return season(parts->month, parts->day, parts->year);
}

} // namespace SeasonCalendar
} // namespace sitemere
