// The places the user wants to go to, nearest to home first or by name.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"

#include <optional>
#include <vector>

namespace sitemere::BucketList {

struct Entry {
    Place place;
    std::optional<double> km; // from home; none without a home
};

// The wanted places nearest to home first, or by name without a home. Equal
// distances go by name, equal names keep their input order. Places whose
// distance cannot be measured (a coordinate that is not a number) go last.
std::vector<Entry> sorted(const std::vector<Place>& places, const std::optional<GeoPoint>& home);

} // namespace sitemere::BucketList
