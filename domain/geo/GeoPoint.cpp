#include "domain/geo/GeoPoint.h"

#include "domain/support/Json.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitemere {

namespace {
constexpr double degrees = std::numbers::pi / 180.0;
}

Vector3 GeoPoint::unitVector() const {
    const double phi = latitude * degrees;
    const double lambda = longitude * degrees;
    return {std::cos(phi) * std::sin(lambda), std::sin(phi), std::cos(phi) * std::cos(lambda)};
}

GeoPoint GeoPoint::fromUnitVector(const Vector3& v) {
    double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n >= 1e-12))
        n = std::isnan(n) ? n : 1e-12;
    const double lat = std::asin(std::clamp(v[1] / n, -1.0, 1.0)) / degrees;
    const double lon = std::atan2(v[0] / n, v[2] / n) / degrees;
    return {lat, lon};
}

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = lat1 * degrees;
    const double phi2 = lat2 * degrees;
    const double dPhi = phi1 - phi2;
    const double dLambda = (lon1 - lon2) * degrees;
    const double s1 = std::sin(dPhi / 2);
    const double s2 = std::sin(dLambda / 2);
    const double a = s1 * s1 + std::cos(phi1) * std::cos(phi2) * s2 * s2;
    return 12742.0176 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double GeoPoint::distanceKm(const GeoPoint& other) const {
    return sitemere::distanceKm(latitude, longitude, other.latitude, other.longitude);
}

QJsonObject GeoPoint::toJson() const {
    return QJsonObject{{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
}

GeoPoint GeoPoint::fromJson(const QJsonValue& value, const QString& path) {
    const json::ObjectReader reader(value, path);
    return {reader.requiredDouble(QStringLiteral("latitude")), reader.requiredDouble(QStringLiteral("longitude"))};
}

} // namespace sitemere
