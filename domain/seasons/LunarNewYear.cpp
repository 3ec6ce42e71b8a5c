#include "domain/seasons/LunarNewYear.h"

#include "domain/seasons/SeasonCalendar.h"

namespace sitemere::LunarNewYear {

QString animal(int year) {
    const int count = static_cast<int>(animals.size());
    const int index = ((year - 2020) % count + count) % count;
    return QString::fromLatin1(animals[static_cast<std::size_t>(index)]);
}

QString note(Date date, const Calendar& calendar) {
    const auto parts = calendar.components(date);
    const int year = parts ? parts->year : 0;
    const QString name = animal(year);
    if (parts) {
        const auto& days = SeasonCalendar::lunarNewYearDays();
        const auto found = days.find(year);
        if (found != days.end() && MonthDay(parts->month, parts->day) < found->second)
            return QStringLiteral("Lanterns drifting up: the Year of the %1 begins tomorrow.").arg(name);
    }
    return QStringLiteral("Lanterns drifting up for the Year of the %1.").arg(name);
}

} // namespace sitemere::LunarNewYear
