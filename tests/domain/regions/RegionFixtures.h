// Small region outlines made for the region tests.
#pragma once

#include "domain/regions/RegionAtlas.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace regionfixtures {

using sitemere::GeoRegion;

// The square (0, 0)-(10, 10) in (longitude, latitude), optionally with the hole
// (4, 4)-(6, 6).
inline GeoRegion square(const QString& id, GeoRegion::Kind kind = GeoRegion::Kind::country, bool withHole = false) {
    std::vector<GeoRegion::Ring> rings{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    if (withHole)
        rings.push_back({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
    return GeoRegion(id, id, kind, rings);
}

inline GeoRegion box(const QString& id, double x0, double y0, double x1, double y1,
                     GeoRegion::Kind kind = GeoRegion::Kind::country) {
    return GeoRegion(id, id, kind, {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

} // namespace regionfixtures
