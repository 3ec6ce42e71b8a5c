// The outline of one country or state and the test of whether a point lies in it.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <QString>

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace sitemere {

// The outline of one country or state: plain polygons in (longitude, latitude)
// degrees. Several rings combine by the even-odd rule, so an inner ring is a hole.
struct GeoRegion {
    enum class Kind { country, state };

    // (longitude, latitude) in degrees.
    using Vertex = std::array<double, 2>;
    using Ring = std::vector<Vertex>;
    // (min longitude, min latitude, max longitude, max latitude).
    using Box = std::array<double, 4>;

    QString id;
    QString name;
    Kind kind = Kind::country;
    std::vector<Ring> rings;
    Box bounds = emptyBox();
    std::vector<Box> ringBounds;

    GeoRegion() = default;
    // Computes `bounds` and `ringBounds`; a ring without points gets an empty box.
    GeoRegion(QString id, QString name, Kind kind, std::vector<Ring> rings);

    static constexpr Box emptyBox();

    // A state's id is "<country>-<subdivision>"; a country's id is its code.
    QString country() const;

    // Even-odd containment over all rings; a NaN coordinate is outside.
    bool contains(const GeoPoint& point) const;

    // Distance in km to the nearest outline segment of the rings whose box,
    // widened by `withinKm`, holds the point; +∞ when no ring is that near.
    // A measured ring may give more than `withinKm`: the caller compares.
    double edgeDistanceKm(const GeoPoint& point, double withinKm) const;

    bool operator==(const GeoRegion&) const = default;
};

constexpr GeoRegion::Box GeoRegion::emptyBox() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {inf, inf, -inf, -inf};
}

// The raw strings of GeoRegion::Kind as they appear in files.
QString rawValue(GeoRegion::Kind kind);
std::optional<GeoRegion::Kind> geoRegionKind(const QString& raw);

namespace regiongeometry {

// Kilometres per degree used by the flat approximations around a point.
constexpr double kmPerDegreeLongitudeAtEquator = 111.32;
constexpr double kmPerDegreeLatitude = 110.57;

// Written so that a NaN coordinate is never held.
inline bool boxHolds(const GeoRegion::Box& box, double x, double y) {
    return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
}

inline bool widenedBoxHolds(const GeoRegion::Box& box, double x, double y, double marginX, double marginY) {
    return box[0] - marginX <= x && x <= box[2] + marginX && box[1] - marginY <= y && y <= box[3] + marginY;
}

// One step of the even-odd ray test: does the edge from vertex j to vertex i
// cross the ray going east from (x, y)? Shared by every containment path so
// that indexed and plain tests give the same answer bit for bit.
inline bool edgeCrossesRay(double x, double y, const GeoRegion::Vertex& vi, const GeoRegion::Vertex& vj) {
    return ((vi[1] > y) != (vj[1] > y)) && (x < (y - vi[1]) * (vj[0] - vi[0]) / (vj[1] - vi[1]) + vi[0]);
}

// Distance in km from the origin to the segment a→a+d, both already scaled to
// km around the query point.
double segmentDistanceKm(double ax, double ay, double dx, double dy);

// Distance in km from (x, y) to the outline edge from vertex `from` to vertex
// `to`, with kx and ky km per degree around the point. Shared by the plain and
// the indexed walk so that both measure every edge bit for bit alike.
inline double edgeDistanceKm(double x, double y, double kx, double ky, const GeoRegion::Vertex& from,
                             const GeoRegion::Vertex& to) {
    const double ax = (from[0] - x) * kx;
    const double ay = (from[1] - y) * ky;
    return segmentDistanceKm(ax, ay, (to[0] - x) * kx - ax, (to[1] - y) * ky - ay);
}

} // namespace regiongeometry

} // namespace sitemere
