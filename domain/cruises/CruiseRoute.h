// Samples a cruise's route as smooth arcs on the unit sphere.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <vector>

namespace sitemere {

// Samples a cruise's route as smooth arcs on the unit sphere: each leg follows
// the great circle between two ports, bowed sideways so that a route that goes
// out and comes back draws two distinct arcs.
namespace CruiseRoute {

// Sideways bow of a leg, as a fraction of the leg's angle.
inline constexpr double defaultBulge = 0.08;
// Sampling step along a leg, in radians.
inline constexpr double step = 0.01;

// The sampled leg from `from` to `to` (unit vectors), both ends exact; empty
// when the two lie within 0.0001 rad of each other. `sampleStep` must be positive.
std::vector<Vector3> leg(const Vector3& from, const Vector3& to, double bulge, double sampleStep = CruiseRoute::step);

// The legs through `points` joined end to end, each bowed away from the
// centre of the whole route; points that repeat the previous one are skipped.
std::vector<Vector3> path(const std::vector<GeoPoint>& points, double bulge = defaultBulge,
                          double sampleStep = CruiseRoute::step);

// How far, in radians, the points stray from the plane of the great circle
// through `from` and `to`: the largest such angle, 0 for no points.
double maxOffset(const std::vector<Vector3>& points, const Vector3& from, const Vector3& to);

} // namespace CruiseRoute

} // namespace sitemere
