// The location and date of one photo of the user's library.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/support/Date.h"

#include <cmath>
#include <optional>

namespace sitemere {

// The location and date of one photo of the user's library.
struct PhotoPoint {
    double latitude = 0;
    double longitude = 0;
    std::optional<Date> date;

    GeoPoint coordinate() const { return {latitude, longitude}; }

    // Finite, within range, and not exactly (0, 0), which cameras write when
    // they have no fix.
    bool isUsable() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
               std::fabs(longitude) <= 180 && !(latitude == 0 && longitude == 0);
    }

    bool operator==(const PhotoPoint&) const = default;
};

} // namespace sitemere
