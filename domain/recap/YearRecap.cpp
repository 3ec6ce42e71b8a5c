#include "domain/recap/YearRecap.h"

#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"
#include "domain/support/Sorting.h"

#include <algorithm>
#include <map>
#include <set>

namespace sitemere {
namespace {

std::optional<int> yearOf(Date date, const Calendar& calendar) {
    const auto parts = calendar.components(date);
    if (!parts)
        return std::nullopt;
    return parts->year;
}

int checklistPosition(const CollectionID& collection) {
    const auto& checklists = CollectionID::checklists();
    const auto found = std::find(checklists.begin(), checklists.end(), collection);
    return static_cast<int>(found - checklists.begin());
}

} // namespace

std::vector<int> YearRecap::years(const VisitLog& log, const Calendar& calendar) {
    std::set<int, std::greater<>> found;
    for (const VisitSummary& summary : log.entries())
        for (const Date date : summary.dates)
            if (const auto year = yearOf(date, calendar))
                found.insert(*year);
    return {found.begin(), found.end()};
}

YearRecap YearRecap::make(int year, const PlaceCatalog& catalog, const VisitLog& log, const Calendar& calendar) {
    YearRecap recap;
    recap.year = year;

    std::set<QString> countries;
    std::set<Continent> continents;
    std::set<Sport> sports;
    std::map<CollectionID, int> counts;

    // Ids in a fixed order, so that equal first-visit instants always come out
    // the same way.
    QStringList ids = log.entries().keys();
    ids.sort();
    for (const QString& id : ids) {
        const Place* place = catalog.place(id);
        if (!place)
            continue;
        const VisitSummary& summary = log.entries()[id];

        int inYear = 0;
        for (const Date date : summary.dates) {
            const auto parts = calendar.components(date);
            if (!parts || parts->year != year)
                continue;
            ++inYear;
            if (parts->month >= 1 && parts->month <= 12)
                ++recap.visitsByMonth[static_cast<std::size_t>(parts->month - 1)];
        }
        if (inYear == 0)
            continue;
        recap.visits += inYear;

        if (!place->country.isEmpty()) {
            countries.insert(place->country);
            if (const auto continent = continent::ofCountry(place->country))
                continents.insert(*continent);
        }
        for (const Sport sport : place->sports())
            sports.insert(sport);

        const auto first = summary.firstDate();
        if (first && yearOf(*first, calendar) == year) {
            recap.newPlaces.push_back({*place, *first});
            for (const CollectionID& collection : CollectionID::collections(*place))
                ++counts[collection];
        }
    }

    recap.newPlaces =
        stableSorted(std::move(recap.newPlaces), [](const NewPlace& a, const NewPlace& b) { return a.date < b.date; });

    const auto busiest = std::max_element(recap.visitsByMonth.begin(), recap.visitsByMonth.end());
    if (*busiest > 0)
        recap.busiestMonth = static_cast<int>(busiest - recap.visitsByMonth.begin()) + 1;

    recap.countries.assign(countries.begin(), countries.end());
    for (const Continent continent : continent::allCases)
        if (continents.count(continent))
            recap.continents.push_back(continent);
    for (const Sport sport : sport::allCases)
        if (sports.count(sport))
            recap.sports.push_back(sport);

    for (const auto& [collection, count] : counts)
        recap.byCollection.push_back({collection, count});
    recap.byCollection =
        stableSorted(std::move(recap.byCollection), [](const CollectionCount& a, const CollectionCount& b) {
            if (a.count != b.count)
                return a.count > b.count;
            return checklistPosition(a.collection) < checklistPosition(b.collection);
        });
    return recap;
}

} // namespace sitemere
