// The atlas lookup done the slow way, to check the indexed one against.
#pragma once

#include "domain/regions/RegionAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace testsupport {

// The atlas lookup done the slow way, walking the regions in order: the first
// outline that holds the point, else the nearest within the 12 km coastal
// margin. The indexed atlas must answer exactly this.
inline const sitemere::GeoRegion* plainRegionLookup(const std::vector<sitemere::GeoRegion>& regions,
                                                    const sitemere::GeoPoint& point) {
    for (const sitemere::GeoRegion& region : regions)
        if (region.contains(point))
            return &region;
    const double marginX = 12 / std::max(1.0, 111.32 * std::cos(point.latitude * std::numbers::pi / 180));
    const double marginY = 12 / 110.57;
    const sitemere::GeoRegion* nearest = nullptr;
    double nearestKm = 0;
    for (const sitemere::GeoRegion& region : regions) {
        const auto& b = region.bounds;
        if (!(b[0] - marginX <= point.longitude && point.longitude <= b[2] + marginX &&
              b[1] - marginY <= point.latitude && point.latitude <= b[3] + marginY))
            continue;
        const double d = region.edgeDistanceKm(point, 12);
        if (d <= 12 && (!nearest || d < nearestKm)) {
            nearest = &region;
            nearestKm = d;
        }
    }
    return nearest;
}

} // namespace testsupport
