#include "domain/bucket/CheckIn.h"

#include "domain/places/PlaceCatalog.h"
#include "domain/support/Sorting.h"

#include <cmath>

namespace sitemere::CheckIn {

double radiusKm(const Place& place) {
    if (place.is(PlaceKind::nationalPark))
        return 40;
    if (place.is(PlaceKind::venue))
        return 1;
    return 1.5;
}

std::vector<Candidate> candidates(const GeoPoint& fix, double accuracyKm, const PlaceCatalog& catalog, int limit) {
    if (limit <= 0)
        return {};
    // A cheap latitude band first: half a degree is wider than any radius, so
    // the distance is only worked out for places that could qualify.
    const double bandDegrees = accuracyKm / 111.0 + 0.5;
    std::vector<Candidate> found;
    for (const Place& place : catalog.places()) {
        if (!(std::fabs(place.latitude - fix.latitude) < bandDegrees))
            continue;
        const double km = fix.distanceKm(place.coordinate());
        if (km <= radiusKm(place) + accuracyKm) // false for a distance that is not a number
            found.push_back({place, km});
    }
    found = stableSorted(std::move(found), [](const Candidate& a, const Candidate& b) { return a.km < b.km; });
    if (found.size() > static_cast<std::size_t>(limit))
        found.resize(static_cast<std::size_t>(limit));
    return found;
}

} // namespace sitemere::CheckIn
