#include "domain/bucket/BucketList.h"

#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <cmath>

namespace sitemere::BucketList {
namespace {

bool nameBefore(const Entry& a, const Entry& b) {
    return text::localizedStandardLess(a.place.name, b.place.name);
}

bool nearerBefore(const Entry& a, const Entry& b) {
    const double ka = a.km.value_or(NAN);
    const double kb = b.km.value_or(NAN);
    // A distance that is not a number would break the order for everyone.
    if (std::isnan(ka) != std::isnan(kb))
        return std::isnan(kb);
    if (!std::isnan(ka) && ka != kb)
        return ka < kb;
    return nameBefore(a, b);
}

} // namespace

std::vector<Entry> sorted(const std::vector<Place>& places, const std::optional<GeoPoint>& home) {
    std::vector<Entry> entries;
    entries.reserve(places.size());
    for (const Place& place : places) {
        std::optional<double> km;
        if (home)
            km = home->distanceKm(place.coordinate());
        entries.push_back({place, km});
    }
    if (!home)
        return stableSorted(std::move(entries), nameBefore);
    return stableSorted(std::move(entries), nearerBefore);
}

} // namespace sitemere::BucketList
