#include "domain/seasons/NewYearWave.h"

#include "domain/support/Calendar.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <limits>

namespace sitemere::NewYearWave {
namespace {

// Brings an angle into -180 ..< 180; 180 itself becomes -180.
double wrap(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r >= 180)
        r -= 360;
    if (r < -180)
        r += 360;
    return r;
}

// The UTC day of a date, or none where no calendar can hold it.
std::optional<QDate> utcDay(Date date) {
    return Calendar::utc().localDay(date);
}

// The whole hours of h, when they are a sensible integer.
std::optional<int> wholeHours(double h) {
    if (!std::isfinite(h))
        return std::nullopt;
    const double f = std::floor(h);
    if (f < -1e6 || f > 1e6)
        return std::nullopt;
    return static_cast<int>(f);
}

} // namespace

int year(Date date) {
    const auto day = utcDay(date);
    if (!day)
        return 0;
    return day->month() == 12 ? day->year() + 1 : day->year();
}

double utcHours(Date date) {
    if (!utcDay(date))
        return std::numeric_limits<double>::quiet_NaN();
    const QDateTime midnight(QDate(year(date), 1, 1), QTime(0, 0), QTimeZone::utc());
    return date.secondsSince(Date::fromDateTime(midnight)) / 3600.0;
}

double hoursIntoNewYear(int offset, Date date) {
    return utcHours(date) + offset;
}

std::optional<int> midnightOffset(Date date) {
    const auto f = wholeHours(utcHours(date));
    if (!f || *f < -14 || *f > 12)
        return std::nullopt;
    return -*f;
}

Phase phase(Date date) {
    const double h = utcHours(date);
    if (h < -14)
        return Phase::before;
    if (h < 14)
        return Phase::during;
    return Phase::after;
}

double longitude(int offset) {
    return wrap(offset * 15.0);
}

std::optional<double> frontLongitude(Date date) {
    const auto m = midnightOffset(date);
    if (!m)
        return std::nullopt;
    const double h = utcHours(date);
    const double f = std::floor(h);
    return wrap(*m * 15.0 + 7.5 - (h - f) * 15.0);
}

std::vector<Zone> zones(Date date) {
    switch (phase(date)) {
    case Phase::before:
        return {Zone{14, -150.0, 0.3}};
    case Phase::during: {
        std::vector<Zone> celebrating;
        for (const int offset : offsets) {
            const double t = hoursIntoNewYear(offset, date);
            if (t >= 0 && t < trailHours)
                celebrating.push_back({offset, longitude(offset), 1.0 - 0.75 * t / trailHours});
        }
        return celebrating;
    }
    case Phase::after:
        break;
    }
    std::vector<Zone> all;
    for (const int offset : offsets)
        all.push_back({offset, longitude(offset), 0.15});
    return all;
}

std::optional<double> focusLongitude(Date date) {
    const double h = utcHours(date);
    if (h < -14)
        return -150.0;
    if (!(h < 14)) // also a date no calendar can hold
        return std::nullopt;
    if (const auto front = frontLongitude(date))
        return front;
    return h < 0 ? -150.0 : -180.0;
}

QString places(int offset) {
    switch (offset) {
    case -11:
        return QStringLiteral("American Samoa");
    case -10:
        return QStringLiteral("Hawaii");
    case -9:
        return QStringLiteral("Alaska");
    case -8:
        return QStringLiteral("Los Angeles and Vancouver");
    case -7:
        return QStringLiteral("Denver and Phoenix");
    case -6:
        return QStringLiteral("Chicago and Mexico City");
    case -5:
        return QStringLiteral("New York, Toronto and Lima");
    case -4:
        return QStringLiteral("Halifax and Caracas");
    case -3:
        return QStringLiteral("Rio de Janeiro and Buenos Aires");
    case -2:
        return QStringLiteral("South Georgia");
    case -1:
        return QStringLiteral("the Azores and Cape Verde");
    case 0:
        return QStringLiteral("London, Lisbon and Accra");
    case 1:
        return QStringLiteral("Paris, Rome and Lagos");
    case 2:
        return QStringLiteral("Cairo, Athens and Johannesburg");
    case 3:
        return QStringLiteral("Moscow, Istanbul and Nairobi");
    case 4:
        return QStringLiteral("Dubai");
    case 5:
        return QStringLiteral("Karachi and Tashkent");
    case 6:
        return QStringLiteral("Dhaka");
    case 7:
        return QStringLiteral("Bangkok and Jakarta");
    case 8:
        return QStringLiteral("Beijing, Singapore and Perth");
    case 9:
        return QStringLiteral("Tokyo and Seoul");
    case 10:
        return QStringLiteral("Brisbane and Guam");
    case 11:
        return QStringLiteral("Sydney and Melbourne");
    case 12:
        return QStringLiteral("Fiji");
    case 13:
        return QStringLiteral("New Zealand, Samoa and Tonga");
    case 14:
        return QStringLiteral("Kiritimati");
    default:
        return QStringLiteral("the last islands of the year");
    }
}

QString note(Date date) {
    const QString y = QString::number(year(date));
    const double h = utcHours(date);
    if (h < -14)
        return QStringLiteral("Fireworks are getting ready to welcome %1, starting in Kiritimati.").arg(y);
    if (h < 14) {
        if (const auto m = midnightOffset(date))
            return QStringLiteral("Fireworks over %1: it's midnight there, welcome %2!").arg(places(*m), y);
        return QStringLiteral("Fireworks are finishing the New Year wave around the globe.");
    }
    return QStringLiteral("Happy New Year! Every time zone has welcomed %1.").arg(y);
}

} // namespace sitemere::NewYearWave
