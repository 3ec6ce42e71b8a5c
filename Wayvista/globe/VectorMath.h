#pragma once
// Double-precision vector arithmetic on sitemere::Vector3, for meshes that
// are worked out in doubles and stored in floats.
#include <cmath>

#include "domain/geo/GeoPoint.h"

namespace wayvista::vec {

using sitemere::Vector3;

inline Vector3 plus(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vector3 minus(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vector3 scaled(const Vector3& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
inline double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double length(const Vector3& a) {
    return std::sqrt(dot(a, a));
}
// Zero stays zero rather than becoming NaN.
inline Vector3 normalized(const Vector3& a) {
    const double l = length(a);
    return l > 0 ? scaled(a, 1 / l) : a;
}

} // namespace wayvista::vec
