#include "Wayvista/screens/kit/Formatting.h"

#include <QLocale>

namespace wayvista::kit {

namespace {

const QString rangeDash = QStringLiteral(" \u2013 ");
const QString englishPattern = QStringLiteral("MMM d, yyyy");

bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',');
}

// The pattern up to its year where the year comes last (after the day and
// the month), with what joins them dropped: "MMM d" for "MMM d, yyyy",
// "d 'de' MMM" for "d 'de' MMM 'de' yyyy"; empty where the year comes first
// or something follows it.
QString withoutYear(const QString& pattern) {
    const qsizetype year = pattern.indexOf(QLatin1Char('y'));
    if (year < 0 || pattern.indexOf(QLatin1Char('d')) > year || pattern.indexOf(QLatin1Char('M')) > year)
        return {};
    qsizetype after = year;
    while (after < pattern.size() && pattern.at(after) == QLatin1Char('y'))
        ++after;
    if (after != pattern.size())
        return {};
    QString head = pattern.left(year);
    for (;;) {
        while (!head.isEmpty() && isSeparator(head.back()))
            head.chop(1);
        // A joining word ("'de'") goes with the year.
        if (!head.endsWith(QLatin1Char('\'')))
            break;
        const qsizetype open = head.lastIndexOf(QLatin1Char('\''), head.size() - 2);
        if (open < 0)
            break;
        head.truncate(open);
    }
    return head;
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

QString mediumDatePattern(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return englishPattern;
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes, with what joins it to the rest.
    const qsizetype weekday = pattern.indexOf(QStringLiteral("dddd"));
    if (weekday >= 0) {
        qsizetype from = weekday;
        qsizetype to = weekday + 4;
        while (to < pattern.size() && pattern.at(to) == QLatin1Char('d'))
            ++to;
        if (to < pattern.size()) {
            while (to < pattern.size() && isSeparator(pattern.at(to)))
                ++to;
        } else {
            while (from > 0 && isSeparator(pattern.at(from - 1)))
                --from;
        }
        pattern.remove(from, to - from);
    }
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}

QString mediumDate(const QDate& day) {
    if (!day.isValid())
        return {};
    return QLocale().toString(day, mediumDatePattern());
}

QString mediumDate(const sitemere::Date& date, const QTimeZone& zone) {
    return mediumDate(calendarDay(date, zone));
}

QString dateInterval(const QDate& start, const QDate& end) {
    if (!start.isValid())
        return mediumDate(end);
    if (!end.isValid() || start == end)
        return mediumDate(start);
    const QLocale locale;
    const QString pattern = mediumDatePattern(locale);
    const QString startPattern = withoutYear(pattern);
    if (start.year() != end.year() || startPattern.isEmpty())
        return mediumDate(start) + rangeDash + mediumDate(end);
    // Where the month comes first a shared month is said once too.
    const bool monthFirst = startPattern.indexOf(QLatin1Char('M')) < startPattern.indexOf(QLatin1Char('d'));
    if (monthFirst && start.month() == end.month()) {
        const QString yearPart = pattern.mid(pattern.indexOf(QLatin1Char('d')) + 1);
        return locale.toString(start, startPattern) + rangeDash + QString::number(end.day()) +
               locale.toString(end, yearPart);
    }
    return locale.toString(start, startPattern) + rangeDash + mediumDate(end);
}

QString dateInterval(const sitemere::Date& start, const sitemere::Date& end, const QTimeZone& zone) {
    return dateInterval(calendarDay(start, zone), calendarDay(end, zone));
}

QString counted(qint64 count, const QString& singular, const QString& plural) {
    return groupedInteger(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace wayvista::kit
