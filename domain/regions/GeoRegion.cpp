#include "domain/regions/GeoRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitemere {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

struct KindName {
    GeoRegion::Kind kind;
    const char* raw;
};
constexpr KindName kindNames[] = {
    {GeoRegion::Kind::country, "c"},
    {GeoRegion::Kind::state, "s"},
};

} // namespace

QString rawValue(GeoRegion::Kind kind) {
    for (const KindName& entry : kindNames)
        if (entry.kind == kind)
            return QLatin1String(entry.raw);
    return {};
}

std::optional<GeoRegion::Kind> geoRegionKind(const QString& raw) {
    for (const KindName& entry : kindNames)
        if (raw == QLatin1String(entry.raw))
            return entry.kind;
    return std::nullopt;
}

GeoRegion::GeoRegion(QString regionID, QString regionName, Kind regionKind, std::vector<Ring> outline)
    : id(std::move(regionID)), name(std::move(regionName)), kind(regionKind), rings(std::move(outline)) {
    ringBounds.reserve(this->rings.size());
    for (const Ring& ring : this->rings) {
        Box box = emptyBox();
        for (const Vertex& v : ring) {
            box[0] = std::min(box[0], v[0]);
            box[1] = std::min(box[1], v[1]);
            box[2] = std::max(box[2], v[0]);
            box[3] = std::max(box[3], v[1]);
        }
        ringBounds.push_back(box);
        bounds[0] = std::min(bounds[0], box[0]);
        bounds[1] = std::min(bounds[1], box[1]);
        bounds[2] = std::max(bounds[2], box[2]);
        bounds[3] = std::max(bounds[3], box[3]);
    }
}

QString GeoRegion::country() const {
    if (kind != Kind::state)
        return id;
    const qsizetype dash = id.indexOf(QLatin1Char('-'));
    return dash < 0 ? id : id.left(dash);
}

bool GeoRegion::contains(const GeoPoint& point) const {
    const double x = point.longitude;
    const double y = point.latitude;
    if (!regiongeometry::boxHolds(bounds, x, y))
        return false;
    bool inside = false;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        if (ring.size() < 3 || !regiongeometry::boxHolds(ringBounds[r], x, y))
            continue;
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            if (regiongeometry::edgeCrossesRay(x, y, ring[i], ring[j]))
                inside = !inside;
        }
    }
    return inside;
}

double regiongeometry::segmentDistanceKm(double ax, double ay, double dx, double dy) {
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    if (lengthSquared != 0) {
        t = -(ax * dx + ay * dy) / lengthSquared;
        if (t >= 1 || std::isnan(t))
            t = 1;
        else if (t < 0)
            t = 0;
    }
    const double px = ax + t * dx;
    const double py = ay + t * dy;
    return std::sqrt(px * px + py * py);
}

double GeoRegion::edgeDistanceKm(const GeoPoint& point, double withinKm) const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (rings.empty())
        return infinity;
    const double x = point.longitude;
    const double y = point.latitude;
    const double kx = regiongeometry::kmPerDegreeLongitudeAtEquator * std::cos(y * degrees);
    const double ky = regiongeometry::kmPerDegreeLatitude;
    const double marginX = withinKm / std::max(1.0, kx);
    const double marginY = withinKm / regiongeometry::kmPerDegreeLatitude;

    double best = infinity;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        if (ring.size() < 2 || !regiongeometry::widenedBoxHolds(ringBounds[r], x, y, marginX, marginY))
            continue;
        // The closing segment (last vertex to first) comes first.
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            best = std::min(best, regiongeometry::edgeDistanceKm(x, y, kx, ky, ring[j], ring[i]));
    }
    return best;
}

} // namespace sitemere
