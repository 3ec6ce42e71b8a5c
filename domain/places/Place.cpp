#include "domain/places/Place.h"

#include "domain/places/PlaceDecoding.h"
#include "domain/support/Json.h"

#include <algorithm>

namespace sitemere {

namespace {

// Sorting by raw value rather than declaration order is what the file's
// consumers expect (it decides which sport styles a shared venue).
template <class T, class RawValueRank>
std::vector<T> distinctByRawValue(std::vector<T> values, RawValueRank rank) {
    std::stable_sort(values.begin(), values.end(), [&](T a, T b) { return rank(a) < rank(b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

QJsonArray Tenant::toJson() const {
    return QJsonArray{team, league::rawValue(league)};
}

Tenant Tenant::fromJson(const QJsonValue& value, const QString& path) {
    return placedecoding::readTenant(value, path);
}

bool Place::is(PlaceKind kind) const {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::vector<League> Place::leagues() const {
    std::vector<League> result;
    result.reserve(tenants.size());
    for (const Tenant& tenant : tenants)
        result.push_back(tenant.league);
    return distinctByRawValue(std::move(result), [](League l) { return league::rawValueRank(l); });
}

std::vector<Sport> Place::sports() const {
    std::vector<Sport> result;
    result.reserve(tenants.size());
    for (const Tenant& tenant : tenants)
        result.push_back(league::sport(tenant.league));
    return distinctByRawValue(std::move(result), [](Sport s) { return sport::rawValueRank(s); });
}

std::optional<Sport> Place::firstSport() const {
    std::optional<Sport> first;
    for (const Tenant& tenant : tenants) {
        const Sport sport = league::sport(tenant.league);
        if (!first || sport::rawValueRank(sport) < sport::rawValueRank(*first))
            first = sport;
    }
    return first;
}

Glyph Place::glyph() const {
    if (!tenants.empty())
        return sport::glyph(league::sport(tenants.front().league));
    if (is(PlaceKind::aquarium) && !is(PlaceKind::zoo))
        return Glyph::fish;
    if (is(PlaceKind::zoo))
        return Glyph::paw;
    return Glyph::mountain;
}

QString Place::locationLine(const CountryName& countryName) const {
    const std::optional<QString> named = countryName ? countryName(country) : std::nullopt;
    const QString countryText = named ? *named : country;
    if (area.isEmpty())
        return countryText;
    if (countryText.isEmpty())
        return area;
    return area + QStringLiteral(", ") + countryText;
}

QJsonObject Place::toJson() const {
    QJsonObject object;
    object.insert(QStringLiteral("i"), id);
    object.insert(QStringLiteral("n"), name);
    object.insert(QStringLiteral("a"), latitude);
    object.insert(QStringLiteral("o"), longitude);
    if (!country.isEmpty())
        object.insert(QStringLiteral("c"), country);
    if (!area.isEmpty())
        object.insert(QStringLiteral("r"), area);
    QJsonArray kindValues;
    for (PlaceKind kind : kinds)
        kindValues.append(placeKind::rawValue(kind));
    object.insert(QStringLiteral("k"), kindValues);
    if (!tenants.empty()) {
        QJsonArray pairs;
        for (const Tenant& tenant : tenants)
            pairs.append(tenant.toJson());
        object.insert(QStringLiteral("t"), pairs);
    }
    QString flags;
    if (isUSNationalPark)
        flags += QLatin1Char('u');
    if (isWildlifePark)
        flags += QLatin1Char('w');
    if (!flags.isEmpty())
        object.insert(QStringLiteral("f"), flags);
    return object;
}

Place Place::fromJson(const QJsonValue& value, const QString& path) {
    if (value.isObject()) {
        if (auto place = placedecoding::readWellFormed(value.toObject()))
            return std::move(*place);
    }
    if (path.isEmpty())
        return placedecoding::readStrict(value);
    try {
        return placedecoding::readStrict(value);
    } catch (const json::DecodeFailure& failure) {
        placedecoding::rethrowUnder(path, failure.error());
    }
}

} // namespace sitemere
