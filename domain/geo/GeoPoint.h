// A position on the Earth in degrees, distances between positions and unit vectors.
#pragma once

#include <QJsonObject>

#include <array>
#include <cstddef>
#include <functional>

namespace sitemere {

using Vector3 = std::array<double, 3>;

// A position on the Earth in degrees. No range check and no normalisation: a
// longitude of 190 stays 190. Non-finite values are carried as they are; every
// computation below then gives a NaN result rather than undefined behaviour.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;

    static constexpr double earthRadiusKm = 6371.0088;

    // The globe's axes: y to the north pole, (0, 0) on +z, 90° east on +x.
    Vector3 unitVector() const;
    // The position of a direction; any length is accepted, the zero vector
    // reads as (0, 0).
    static GeoPoint fromUnitVector(const Vector3& v);

    // Great-circle distance in kilometres. Every distance in the system is
    // measured with this one formula and constant.
    double distanceKm(const GeoPoint& other) const;

    QJsonObject toJson() const;
    // Throws json::DecodeFailure on a missing or non-numeric field.
    static GeoPoint fromJson(const QJsonValue& value, const QString& path = {});

    bool operator==(const GeoPoint&) const = default;
};

// The haversine distance on raw degrees, for callers that hold no GeoPoint.
double distanceKm(double lat1, double lon1, double lat2, double lon2);

} // namespace sitemere

template <>
struct std::hash<sitemere::GeoPoint> {
    std::size_t operator()(const sitemere::GeoPoint& p) const noexcept {
        // 0.0 and -0.0 compare equal and must hash alike.
        const double lat = p.latitude == 0 ? 0.0 : p.latitude;
        const double lon = p.longitude == 0 ? 0.0 : p.longitude;
        const std::size_t h = std::hash<double>{}(lat);
        return h ^ (std::hash<double>{}(lon) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};
