// Whether a location fix is close enough to a place to check in there.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"

#include <vector>

namespace sitemere {

class PlaceCatalog;

namespace CheckIn {

struct Candidate {
    Place place;
    double km = 0; // from the fix
};

// How far from a place one can stand and still be there: a national park is
// wide, a venue is one building.
double radiusKm(const Place& place);

// The catalog places a location fix could be standing at, nearest first (equal
// distances in catalog order), at most `limit` of them; a limit of 0 or less
// gives none. The accuracy widens both the search and each place's radius.
std::vector<Candidate> candidates(const GeoPoint& fix, double accuracyKm, const PlaceCatalog& catalog, int limit);

} // namespace CheckIn
} // namespace sitemere
