#include "domain/cruises/CruiseRoute.h"

#include "domain/cruises/Cruise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitemere {

namespace {

double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector3& v) {
    return std::sqrt(dot(v, v));
}

Vector3 scaled(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

Vector3 sum(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// Legs this short are one place.
constexpr double samePlaceAngle = 0.0001;
// A bound on the points of one leg, whatever step a caller passes.
constexpr double maxSegments = 100000;

} // namespace

std::vector<Vector3> CruiseRoute::leg(const Vector3& a, const Vector3& b, double bulge, double sampleStep) {
    const double theta = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
    // Positive test, so that NaN input gives no leg.
    if (!(theta > samePlaceAngle))
        return {};
    Vector3 normal = cross(a, b);
    if (length(normal) < 1e-9) {
        // Opposite points: any great circle joins them; take the meridian
        // towards the north pole, or near a pole the one towards +x.
        const Vector3 towards = std::fabs(a[1]) < 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        normal = cross(a, towards);
    }
    const Vector3 n = scaled(normal, 1.0 / std::max(length(normal), 1e-12));
    const Vector3 travel = cross(n, a);
    // A step that is not positive would ask for endless points.
    const double usedStep = sampleStep > 0 ? sampleStep : CruiseRoute::step;
    const int segments = int(std::clamp(std::ceil(theta / usedStep), 2.0, maxSegments));

    std::vector<Vector3> points;
    points.reserve(size_t(segments) + 1);
    points.push_back(a);
    for (int k = 1; k < segments; ++k) {
        const double t = double(k) / segments;
        const Vector3 along = sum(scaled(a, std::cos(theta * t)), scaled(travel, std::sin(theta * t)));
        const Vector3 p = sum(along, scaled(n, bulge * theta * std::sin(std::numbers::pi * t)));
        points.push_back(scaled(p, 1.0 / std::max(length(p), 1e-12)));
    }
    points.push_back(b);
    return points;
}

std::vector<Vector3> CruiseRoute::path(const std::vector<GeoPoint>& points, double bulge, double sampleStep) {
    if (points.empty())
        return {};
    std::vector<Vector3> units;
    units.reserve(points.size());
    Vector3 centre{0, 0, 0};
    for (const GeoPoint& point : points) {
        units.push_back(point.unitVector());
        centre = sum(centre, units.back());
    }
    const double tolerance = length(centre) * 1e-6;

    std::vector<Vector3> result{units.front()};
    Vector3 previous = units.front();
    for (size_t i = 1; i < units.size(); ++i) {
        const Vector3& current = units[i];
        const Vector3 normal = cross(previous, current);
        const double facing = dot(centre, normal);
        // Bow each leg away from the centre of the whole route.
        const bool flip = length(normal) > 1e-9 && std::fabs(facing) > tolerance && facing > 0;
        const std::vector<Vector3> sampled = leg(previous, current, flip ? -bulge : bulge, sampleStep);
        if (sampled.empty())
            continue;
        result.insert(result.end(), sampled.begin() + 1, sampled.end());
        previous = current;
    }
    return result;
}

double CruiseRoute::maxOffset(const std::vector<Vector3>& points, const Vector3& from, const Vector3& to) {
    const Vector3 normal = cross(from, to);
    const Vector3 n = scaled(normal, 1.0 / std::max(length(normal), 1e-12));
    double largest = 0;
    for (const Vector3& p : points)
        largest = std::max(largest, std::fabs(std::asin(std::clamp(dot(p, n), -1.0, 1.0))));
    return largest;
}

std::vector<Vector3> Cruise::routePath(double bulge) const {
    std::vector<GeoPoint> points;
    for (const CruisePort& stop : stops())
        points.push_back(stop.coordinate());
    return CruiseRoute::path(points, bulge, CruiseRoute::step);
}

} // namespace sitemere
