// A calendar system together with the time zone in which it judges days.
#pragma once

#include "domain/support/Date.h"

#include <QCalendar>
#include <QDate>
#include <QTimeZone>

#include <optional>

namespace sitemere {

// A calendar system together with the time zone in which it judges days: what
// a date's year, month and day are depends on both. Functions that judge dates
// "in the user's calendar" take one of these, so tests can pass any zone;
// `current()` is what the program passes.
struct Calendar {
    QCalendar system; // Gregorian unless chosen otherwise
    QTimeZone timeZone = QTimeZone::utc();

    struct Components {
        int year = 0;
        int month = 0;
        int day = 0;
    };

    // Gregorian in the system's current time zone.
    static Calendar current();
    static Calendar gregorian(const QTimeZone& zone);
    static Calendar utc() { return gregorian(QTimeZone::utc()); }

    // The date's day in this calendar; none for a date no calendar can hold
    // (not finite, or millions of years away).
    std::optional<QDate> localDay(Date date) const;
    std::optional<Components> components(Date date) const;

    // The first instant of a day given by its parts in this calendar; none
    // when the parts name no day.
    std::optional<Date> startOfDay(int year, int month, int day) const;
    std::optional<Date> startOfDay(const QDate& day) const;
};

// The same moment as a QDateTime, or none where QDateTime cannot hold it.
std::optional<QDateTime> toDateTimeChecked(Date date);

} // namespace sitemere
