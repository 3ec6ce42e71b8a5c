// Dates and calendars for the season tests.
#pragma once

#include "domain/seasons/Season.h"
#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <QDateTime>
#include <QTimeZone>

#include <ostream>

namespace sitemere {

// Lives beside Season so that GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(Season season, std::ostream* os) {
    *os << season::rawValue(season).toStdString();
}

} // namespace sitemere

namespace seasons_test {

inline QTimeZone zone(const char* id) {
    return QTimeZone(QByteArray(id));
}

// Hour and minute are wall-clock time in the given zone, not UTC: noon on 7 March 2026 in New York
// is 17:00 UTC.
inline sitemere::Date at(int year, int month, int day, int hour = 0, int minute = 0, const char* zoneId = "UTC") {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), zone(zoneId)));
}

inline sitemere::Calendar calendarIn(const char* zoneId) {
    return sitemere::Calendar::gregorian(zone(zoneId));
}

} // namespace seasons_test
