// A moment in time, and the calendar days it falls on.
#pragma once

#include <QDateTime>

#include <compare>
#include <optional>

namespace sitemere {

// A moment in time, kept as seconds since 2001-01-01T00:00:00Z: the epoch that
// every stored format of this system uses. A plain double keeps sub-second
// precision and orders and compares cheaply; calendars go through QDateTime.
struct Date {
    double secondsSinceReference = 0;

    static constexpr qint64 referenceUnixSeconds = 978307200; // 2001-01-01T00:00:00Z

    static Date now();
    static Date fromSecondsSinceReference(double s) { return Date{s}; }
    static Date fromUnixSeconds(double s) { return Date{s - referenceUnixSeconds}; }
    static Date fromDateTime(const QDateTime& dateTime);

    double unixSeconds() const { return secondsSinceReference + referenceUnixSeconds; }
    // The same moment as a UTC QDateTime, to the millisecond; an invalid one
    // for non-finite or absurdly distant dates.
    QDateTime toDateTime() const;
    Date addingSeconds(double s) const { return Date{secondsSinceReference + s}; }
    double secondsSince(Date other) const { return secondsSinceReference - other.secondsSinceReference; }

    auto operator<=>(const Date&) const = default;
    bool operator==(const Date&) const = default;
};

} // namespace sitemere
