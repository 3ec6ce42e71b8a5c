// Number and date texts shared by the screens: grouped counts, "Mar 5, 2026" and date ranges that share their month or year.
//
//   kit::groupedInteger(2345)                     -> "2,345" (current locale)
//   kit::mediumDate(date)                         -> "Mar 5, 2026" (the locale's order)
//   kit::dateInterval(start, end)                 -> "Mar 3 – 10, 2024"
//
// Dates are instants; they are read as calendar days in `zone`, the user's
// own unless a caller (a test) gives another.
#pragma once

#include "domain/support/Date.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace wayvista::kit {

// The locale's grouping ("1,234" in English).
QString groupedInteger(qint64 value);

// The calendar day of an instant in `zone`; invalid for a date that is not
// a finite time.
QDate calendarDay(const sitemere::Date& date, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The locale's own medium date pattern: its long one without the weekday,
// the month's name shortened. "MMM d, yyyy" in US English (and in the C
// locale), "d MMM yyyy" in British English, "d 'de' MMM 'de' yyyy" in
// Spanish, "d. MMM yyyy" in German.
QString mediumDatePattern(const QLocale& locale = QLocale());

// A day in the current locale's medium pattern ("Mar 5, 2026", "5 mar 2026",
// "5. März 2026"); empty for an invalid day.
QString mediumDate(const QDate& day);
QString mediumDate(const sitemere::Date& date, const QTimeZone& zone = QTimeZone::systemTimeZone());

// A range of days with what the two ends share said once:
//   same day          "Mar 3, 2024"
//   same month        "Mar 3 – 10, 2024"
//   same year         "Mar 28 – Apr 4, 2024" ("28 mar – 4 abr 2024")
//   otherwise         "Dec 28, 2023 – Jan 4, 2024"
// A shared month is said once only where the locale puts the month before
// the day, a shared year only where it puts the year last. The ends are
// shown in the order given. An invalid end gives the other one alone.
QString dateInterval(const QDate& start, const QDate& end);
QString dateInterval(const sitemere::Date& start, const sitemere::Date& end,
                     const QTimeZone& zone = QTimeZone::systemTimeZone());

// "<count> <noun>" with the singular only for exactly 1: counted(1, "place",
// "places") is "1 place", counted(1234, ...) "1,234 places".
QString counted(qint64 count, const QString& singular, const QString& plural);

} // namespace wayvista::kit
