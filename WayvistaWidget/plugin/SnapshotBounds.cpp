/*
 * Finds the first count of a decoded snapshot that lies outside its range and words the reason,
 * which loadWidgetSnapshot passes to its log before it reports the stored value as unreadable.
 */
#include "WayvistaWidget/plugin/SnapshotBounds.h"

#include "domain/geo/Continent.h"

namespace wayvistawidget {

namespace {

std::optional<QString> outside(const QString& what, qint64 value, qint64 highest) {
    if (value >= 0 && value <= highest)
        return std::nullopt;
    return QStringLiteral("%1 is %2, not between 0 and %3").arg(what).arg(value).arg(highest);
}

} // namespace

std::optional<QString> impossibleNumbers(const sitemere::WidgetSnapshot& snapshot) {
    // Taken from the list of continents itself, so the limit follows that list.
    const auto continents = static_cast<qint64>(sitemere::continent::allCases.size());
    for (auto problem : {outside(QStringLiteral("placesVisited"), snapshot.placesVisited, maximumPlaceCount),
                         outside(QStringLiteral("countries"), snapshot.countries, maximumCountries),
                         outside(QStringLiteral("continents"), snapshot.continents, continents)}) {
        if (problem)
            return problem;
    }
    for (std::size_t index = 0; index < snapshot.rows.size(); ++index) {
        const auto& row = snapshot.rows[index];
        const QString path = QStringLiteral("rows[%1]").arg(index);
        // The total comes first because it is the upper limit for visited: in the first row, a
        // total of 5 with 6 visited gives "rows[0].visited is 6, not between 0 and 5".
        if (auto problem = outside(path + QStringLiteral(".total"), row.total, maximumPlaceCount))
            return problem;
        // Visited within the total keeps the row's ring and bar between none and full.
        if (auto problem = outside(path + QStringLiteral(".visited"), row.visited, row.total))
            return problem;
    }
    return std::nullopt;
}

} // namespace wayvistawidget
