// The place catalog's queries that read the visit log.
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/progress/VisitLog.h"

#include <cmath>

namespace sitemere {

CollectionProgress PlaceCatalog::progress(const CollectionID& collection, const VisitLog& log) const {
    CollectionProgress result;
    if (const auto* positions = memberPositions(collection)) {
        result.total = static_cast<int>(positions->size());
        for (int position : *positions) {
            if (log.visited(places()[static_cast<std::size_t>(position)].id))
                ++result.visited;
        }
    }
    return result;
}

QSet<QString> PlaceCatalog::visitedCountries(const VisitLog& log) const {
    QSet<QString> countries;
    for (const QString& id : log.visitedIDs()) {
        const Place* visited = place(id);
        if (visited && !visited->country.isEmpty())
            countries.insert(visited->country);
    }
    return countries;
}

QSet<Continent> PlaceCatalog::visitedContinents(const VisitLog& log) const {
    QSet<Continent> continents;
    for (const QString& code : visitedCountries(log)) {
        if (const auto found = continent::ofCountry(code.toUpper()))
            continents.insert(*found);
    }
    return continents;
}

std::optional<PlaceCatalog::NearestPlace>
PlaceCatalog::nearestUnvisited(const CollectionID& collection, const GeoPoint& from, const VisitLog& log) const {
    const auto* positions = memberPositions(collection);
    if (!positions)
        return std::nullopt;
    const Place* nearest = nullptr;
    double nearestKm = 0;
    for (int position : *positions) {
        const Place& candidate = places()[static_cast<std::size_t>(position)];
        if (log.visited(candidate.id))
            continue;
        const double km = from.distanceKm(candidate.coordinate());
        if (std::isnan(km))
            continue;
        // Only a strictly smaller distance wins: ties keep catalog order.
        if (!nearest || km < nearestKm) {
            nearest = &candidate;
            nearestKm = km;
        }
    }
    if (!nearest)
        return std::nullopt;
    return NearestPlace{*nearest, nearestKm};
}

} // namespace sitemere
