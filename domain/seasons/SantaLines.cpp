#include "domain/seasons/SantaLines.h"

namespace sitemere::SantaLines {

int daysUntilChristmas(Date date, const Calendar& calendar) {
    const auto today = calendar.localDay(date);
    if (!today)
        return 0;
    const int year = calendar.system.partsFromDate(*today).year;
    QDate christmas = calendar.system.dateFromParts(year, 12, 25);
    if (christmas.isValid() && christmas < *today)
        christmas = calendar.system.dateFromParts(year + 1, 12, 25);
    if (!christmas.isValid())
        return 0;
    // Counting calendar days keeps a 23- or 25-hour day to one day.
    return static_cast<int>(today->daysTo(christmas));
}

QString line(int clicks, Date date, const Calendar& calendar) {
    if (clicks % 3 == 1) {
        const int days = daysUntilChristmas(date, calendar);
        if (days == 1)
            return QStringLiteral("Tonight's the big night! Better get some sleep.");
        if (days == 0)
            return QStringLiteral("Merry Christmas! The sleigh is empty and my boots are full of snow.");
        if (days >= 2 && days <= 40)
            return QStringLiteral("Ho ho ho! Only %1 sleeps to go.").arg(days);
    }
    // Taken non-negative, so a count that wrapped below zero still names a line.
    const int count = static_cast<int>(lines.size());
    const int index = (clicks % count + count) % count;
    return QString::fromUtf8(lines[static_cast<std::size_t>(index)]);
}

} // namespace sitemere::SantaLines
