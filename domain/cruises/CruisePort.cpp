#include "domain/cruises/CruisePort.h"

#include "domain/support/Json.h"

#include <QHashFunctions>

#include <cmath>

namespace sitemere {

namespace {

const QString idKey = QStringLiteral("id");
const QString nameKey = QStringLiteral("name");
const QString countryKey = QStringLiteral("country");
const QString regionKey = QStringLiteral("region");
const QString latitudeKey = QStringLiteral("latitude");
const QString longitudeKey = QStringLiteral("longitude");

double readDegrees(const json::ObjectReader& reader, const QString& key, double limit) {
    const double value = reader.requiredDouble(key);
    if (!(std::fabs(value) <= limit))
        json::fail(reader.pathOf(key), QStringLiteral("expected degrees within ±%1, found %2").arg(limit).arg(value));
    return value;
}

} // namespace

std::optional<CruisePort> CruisePort::custom(const QString& name, const QString& country, const GeoPoint& point,
                                             const QUuid& id) {
    if (!isValidCoordinate(point.latitude, point.longitude))
        return std::nullopt;
    return CruisePort{customPrefix + id.toString(QUuid::WithoutBraces).toUpper(),
                      name,
                      country,
                      QString(),
                      point.latitude,
                      point.longitude};
}

bool CruisePort::isValidCoordinate(double latitude, double longitude) {
    // Written as positive tests so that NaN fails them.
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

bool CruisePort::isSamePort(const CruisePort& other) const {
    if (id == other.id)
        return true;
    // A NaN distance is never "near".
    return coordinate().distanceKm(other.coordinate()) < samePortKm;
}

QJsonObject CruisePort::toJson() const {
    QJsonObject object{{idKey, id}, {nameKey, name}, {latitudeKey, latitude}, {longitudeKey, longitude}};
    if (!country.isEmpty())
        object.insert(countryKey, country);
    if (!region.isEmpty())
        object.insert(regionKey, region);
    return object;
}

CruisePort CruisePort::fromJson(const QJsonValue& value, const QString& path) {
    const json::ObjectReader reader(value, path);
    CruisePort port;
    port.id = reader.requiredString(idKey);
    port.name = reader.requiredString(nameKey);
    port.country = reader.optionalString(countryKey).value_or(QString());
    port.region = reader.optionalString(regionKey).value_or(QString());
    port.latitude = readDegrees(reader, latitudeKey, 90.0);
    port.longitude = readDegrees(reader, longitudeKey, 180.0);
    return port;
}

} // namespace sitemere

std::size_t std::hash<sitemere::CruisePort>::operator()(const sitemere::CruisePort& port) const noexcept {
    // 0.0 and -0.0 compare equal and must hash alike.
    const double latitude = port.latitude == 0 ? 0.0 : port.latitude;
    const double longitude = port.longitude == 0 ? 0.0 : port.longitude;
    return qHashMulti(0, port.id, port.name, port.country, port.region, latitude, longitude);
}
