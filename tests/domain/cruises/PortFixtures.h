// Ports and cruises made for the cruise tests.
#pragma once

#include "domain/cruises/CruisePort.h"

#include <QStringList>

#include <cmath>
#include <numbers>
#include <vector>

namespace cruisetest {

inline sitemere::CruisePort port(const QString& id, double latitude = 0, double longitude = 0, const QString& name = {},
                                 const QString& country = {}, const QString& region = {}) {
    return {id, name.isEmpty() ? id : name, country, region, latitude, longitude};
}

inline QStringList ids(const std::vector<sitemere::CruisePort>& ports) {
    QStringList result;
    for (const sitemere::CruisePort& p : ports)
        result << p.id;
    return result;
}

// A port due north of `origin`, at least `km` away and as close to it as a
// double allows.
inline sitemere::CruisePort portNorthOf(const sitemere::CruisePort& origin, const QString& id, double km) {
    double latitude = origin.latitude + km / sitemere::GeoPoint::earthRadiusKm * 180.0 / std::numbers::pi;
    const auto distance = [&](double lat) {
        return sitemere::distanceKm(origin.latitude, origin.longitude, lat, origin.longitude);
    };
    while (distance(latitude) < km)
        latitude = std::nextafter(latitude, 90.0);
    while (distance(std::nextafter(latitude, -90.0)) >= km)
        latitude = std::nextafter(latitude, -90.0);
    return port(id, latitude, origin.longitude);
}

} // namespace cruisetest
