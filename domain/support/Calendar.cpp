#include "domain/support/Calendar.h"

#include <cmath>

namespace sitemere {

Calendar Calendar::current() {
    return gregorian(QTimeZone::systemTimeZone());
}

Calendar Calendar::gregorian(const QTimeZone& zone) {
    Calendar calendar;
    calendar.system = QCalendar(QCalendar::System::Gregorian);
    calendar.timeZone = zone.isValid() ? zone : QTimeZone::utc();
    return calendar;
}

std::optional<QDateTime> toDateTimeChecked(Date date) {
    // About 3 million years either way: far inside both QDateTime's range and
    // the range in which milliseconds fit a 64-bit integer.
    constexpr double limitSeconds = 1e14;
    const double unix = date.unixSeconds();
    if (!std::isfinite(unix) || std::fabs(unix) > limitSeconds)
        return std::nullopt;
    // Whole milliseconds towards the past: rounding to the nearest would put
    // the last half millisecond of a day on the next day.
    const QDateTime dateTime = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(unix * 1000)), Qt::UTC);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime;
}

std::optional<QDate> Calendar::localDay(Date date) const {
    const auto dateTime = toDateTimeChecked(date);
    if (!dateTime)
        return std::nullopt;
    const QDate day = dateTime->toTimeZone(timeZone).date();
    if (!day.isValid())
        return std::nullopt;
    return day;
}

std::optional<Calendar::Components> Calendar::components(Date date) const {
    const auto day = localDay(date);
    if (!day)
        return std::nullopt;
    const QCalendar::YearMonthDay parts = system.partsFromDate(*day);
    if (!parts.isValid())
        return std::nullopt;
    return Components{parts.year, parts.month, parts.day};
}

std::optional<Date> Calendar::startOfDay(int year, int month, int day) const {
    return startOfDay(system.dateFromParts(year, month, day));
}

std::optional<Date> Calendar::startOfDay(const QDate& day) const {
    if (!day.isValid())
        return std::nullopt;
    // QDate::startOfDay steps over a daylight-saving gap at midnight.
    const QDateTime start = day.startOfDay(timeZone);
    if (!start.isValid())
        return std::nullopt;
    return Date::fromDateTime(start);
}

} // namespace sitemere
