#include "Wayvista/screens/kit/Formatting.h"

#include <QLocale>

namespace wayvista::kit {

namespace {

const QString rangeDash = QStringLiteral(" \u2013 ");

QString monthDay(const QDate& day) {
    return QLocale().toString(day, QStringLiteral("MMM d"));
}

} // namespace

QString groupedInteger(qint64 value) {
    return QLocale().toString(value);
}

QDate calendarDay(const sitemere::Date& date, const QTimeZone& zone) {
    const QDateTime moment = date.toDateTime();
    if (!moment.isValid())
        return {};
    return moment.toTimeZone(zone).date();
}

QString mediumDate(const QDate& day) {
    if (!day.isValid())
        return {};
    return QLocale().toString(day, QStringLiteral("MMM d, yyyy"));
}

QString mediumDate(const sitemere::Date& date, const QTimeZone& zone) {
    return mediumDate(calendarDay(date, zone));
}

QString dateInterval(const QDate& start, const QDate& end) {
    if (!start.isValid())
        return mediumDate(end);
    if (!end.isValid() || start == end)
        return mediumDate(start);
    const QString year = QString::number(end.year());
    if (start.year() != end.year())
        return mediumDate(start) + rangeDash + mediumDate(end);
    if (start.month() != end.month())
        return monthDay(start) + rangeDash + monthDay(end) + QStringLiteral(", ") + year;
    return monthDay(start) + rangeDash + QString::number(end.day()) + QStringLiteral(", ") + year;
}

QString dateInterval(const sitemere::Date& start, const sitemere::Date& end, const QTimeZone& zone) {
    return dateInterval(calendarDay(start, zone), calendarDay(end, zone));
}

QString counted(qint64 count, const QString& singular, const QString& plural) {
    return groupedInteger(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace wayvista::kit
