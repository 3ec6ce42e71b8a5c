// Places and visit logs made for the tests of derived values.
#pragma once

#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"
#include "domain/support/Date.h"

#include <QDateTime>
#include <QTimeZone>

#include <initializer_list>

namespace derived_test {

// The id serves as the name too. The area and the park flags are not set and keep the defaults of
// Place.
inline sitemere::Place makePlace(const char* id, double latitude, double longitude,
                                 std::initializer_list<sitemere::PlaceKind> kinds, const char* country = "US",
                                 std::initializer_list<sitemere::Tenant> tenants = {}) {
    sitemere::Place place;
    place.id = QString::fromUtf8(id);
    place.name = QString::fromUtf8(id);
    place.latitude = latitude;
    place.longitude = longitude;
    place.country = QString::fromUtf8(country);
    place.kinds = kinds;
    place.tenants = tenants;
    return place;
}

// Each venue made here lies at the same point, 40 north and 75 west, so tests about distance need
// makePlace instead.
inline sitemere::Place venue(const char* id, sitemere::League league, const char* country = "US") {
    return makePlace(id, 40, -75, {sitemere::PlaceKind::venue}, country, {{QStringLiteral("Team"), league}});
}

// Noon is the default hour, which keeps the calendar day the same in time zones less than twelve
// hours from UTC.
inline sitemere::Date utc(int year, int month, int day, int hour = 12) {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()));
}

// The place is not marked as wanted. visits({}) stands for no visit at all, while visits({}, 1) is
// a visit without a date.
inline sitemere::VisitSummary visits(std::initializer_list<sitemere::Date> dates, int undated = 0) {
    return sitemere::VisitSummary{dates, undated, false, 0};
}

} // namespace derived_test
