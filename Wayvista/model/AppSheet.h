// The one modal sheet that is open, and what it shows.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace wayvista {

// The one modal sheet that is open. Only the payload of its own case is set;
// two sheets are equal when their case and payload are.
struct AppSheet {
    enum class Kind {
        localMap,
        cluster,
        place,
        cruiseEditor,
        cruise,
        share,
        recap,
        badges,
        bucket,
        settings,
        sources,
        checkIn,
        photoScan,
    };

    Kind kind = Kind::share;
    sitemere::GeoPoint center{};     // localMap
    QString title{};                 // localMap
    std::vector<QString> ids{};      // cluster
    QString placeID{};               // place, localMap
    std::optional<QUuid> cruiseID{}; // cruiseEditor (none: a new cruise), cruise

    // `placeID`, when given, is the place the map was opened for.
    static AppSheet localMap(const sitemere::GeoPoint& center, const QString& title, const QString& placeID = {});
    static AppSheet cluster(std::vector<QString> ids);
    static AppSheet place(const QString& placeID);
    static AppSheet cruiseEditor(const std::optional<QUuid>& cruiseID);
    static AppSheet cruise(const QUuid& cruiseID);
    static AppSheet share() { return {Kind::share}; }
    static AppSheet recap() { return {Kind::recap}; }
    static AppSheet badges() { return {Kind::badges}; }
    static AppSheet bucket() { return {Kind::bucket}; }
    static AppSheet settings() { return {Kind::settings}; }
    static AppSheet sources() { return {Kind::sources}; }
    static AppSheet checkIn() { return {Kind::checkIn}; }
    static AppSheet photoScan() { return {Kind::photoScan}; }

    // Stable for equal sheets, different for different ones: "map.48.5,2.0",
    // "cluster.<first id>", "place.<id>", "cruiseEditor.<UUID>" or
    // "cruiseEditor.new", "cruise.<UUID>", and the case name for the others.
    // The map title takes no part.
    QString id() const;

    bool operator==(const AppSheet&) const = default;
};

// The shortest decimal that reads back as the same double, always with a
// decimal point ("2.0", "48.5", "0.00001").
QString shortestDecimal(double value);
// The standard upper-case 8-4-4-4-12 form.
QString uuidString(const QUuid& id);

} // namespace wayvista
