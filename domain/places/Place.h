// One built-in place (zoo, aquarium, park or venue) and the teams that play there.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/places/Glyph.h"
#include "domain/places/League.h"
#include "domain/places/PlaceKind.h"
#include "domain/places/Sport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace sitemere {

// A team that plays at a venue. In the place file it is the pair
// [team, league raw value].
struct Tenant {
    QString team{};
    League league = League::mlb;

    QJsonArray toJson() const;
    // Reads the first two values of the pair; further values are ignored.
    // Throws json::DecodeFailure naming the position of a bad value.
    static Tenant fromJson(const QJsonValue& value, const QString& path = {});

    bool operator==(const Tenant&) const = default;
};

// One place of the built-in catalog: an immutable value.
//
// Short-key JSON: "i" id, "n" name, "a" latitude, "o" longitude, "k" kinds
// (always written), and only when not empty "c" country, "r" area, "t" tenant
// pairs, "f" flags ("u" US national park, then "w" wildlife park).
struct Place {
    QString id{};
    QString name{};
    double latitude = 0;
    double longitude = 0;
    QString country{}; // ISO 3166-1 alpha-2, or empty
    QString area{};    // state or province, may be empty
    std::vector<PlaceKind> kinds{};
    std::vector<Tenant> tenants{}; // in file order
    bool isUSNationalPark = false;
    bool isWildlifePark = false;

    GeoPoint coordinate() const { return {latitude, longitude}; }
    bool is(PlaceKind kind) const;

    // The distinct leagues of the tenants, ascending by raw value.
    std::vector<League> leagues() const;
    // The distinct sports of the tenants' leagues, ascending by raw value
    // ("americanFootball" before "soccer"); the first styles a shared venue.
    std::vector<Sport> sports() const;
    // The first of sports(), found without making the list.
    std::optional<Sport> firstSport() const;
    // The first tenant's sport; else fish for an aquarium that is no zoo, paw
    // for a zoo, mountain for anything else.
    Glyph glyph() const;

    // "area, country name", either alone, or "". `countryName` turns a code
    // into a display name; when it gives nothing the code itself is shown.
    using CountryName = std::function<std::optional<QString>(const QString& code)>;
    QString locationLine(const CountryName& countryName) const;

    QJsonObject toJson() const;
    // Throws json::DecodeFailure for a missing or null "i", "n", "a", "o" or
    // "k", a wrong type, an unknown kind or a bad tenant pair; the error's path
    // starts with `path` ("places[12].t[0][1]"). Unknown keys are ignored.
    static Place fromJson(const QJsonValue& value, const QString& path = {});

    // All ten fields; 0.0 and -0.0 coordinates are equal.
    bool operator==(const Place&) const = default;
};

} // namespace sitemere
