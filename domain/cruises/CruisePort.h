// One port a cruise touches: a catalog port or one the user placed.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

namespace sitemere {

// One port a cruise touches: from the built-in catalog, or made by the user
// from a map search or a dropped pin (ids starting with "custom:").
struct CruisePort {
    QString id;
    QString name;
    QString country; // country code; may be empty
    QString region;  // catalog region; always empty for user-made ports
    double latitude = 0;
    double longitude = 0;

    static inline const QString customPrefix = QStringLiteral("custom:");
    // Two ports closer than this are one port.
    static constexpr double samePortKm = 2.0;

    // A port the user made at `point`. A coordinate that is not a finite
    // position on the Earth gives no port, so a written route always reads back.
    static std::optional<CruisePort> custom(const QString& name, const QString& country, const GeoPoint& point,
                                            const QUuid& id = QUuid::createUuid());

    // Latitude within ±90° and longitude within ±180°, both finite.
    static bool isValidCoordinate(double latitude, double longitude);

    bool isCustom() const { return id.startsWith(customPrefix); }
    GeoPoint coordinate() const { return {latitude, longitude}; }

    // The one rule of the cruise model: equal ids, or less than 2.0 km apart.
    bool isSamePort(const CruisePort& other) const;

    // "country" and "region" are written only when not empty.
    QJsonObject toJson() const;
    // Throws json::DecodeFailure naming the key under `path`; a coordinate
    // outside the Earth is refused like a value of the wrong type.
    static CruisePort fromJson(const QJsonValue& value, const QString& path);

    bool operator==(const CruisePort&) const = default;
};

} // namespace sitemere

template <>
struct std::hash<sitemere::CruisePort> {
    std::size_t operator()(const sitemere::CruisePort& port) const noexcept;
};
