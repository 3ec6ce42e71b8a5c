#include "domain/places/Place.h"

#include "domain/places/DecodePath.h"
#include "domain/support/Json.h"

#include <algorithm>

namespace sitemere {

namespace {

Tenant decodeTenant(const QJsonValue& value, const QString& path) {
    const QJsonArray pair = json::toArray(value, path);
    if (pair.size() < 2)
        json::fail(path, QStringLiteral("a tenant is a pair of a team and a league, found %1 values").arg(pair.size()));
    Tenant tenant;
    tenant.team = json::toString(pair.at(0), json::indexPath(path, 0));
    const QJsonValue leagueValue = pair.at(1);
    const QString raw = leagueValue.isString() ? leagueValue.toString()
                                               : json::toString(leagueValue, json::indexPath(path, 1));
    const auto league = league::fromRawValue(raw);
    if (!league)
        json::fail(json::indexPath(path, 1), QStringLiteral("unknown league \"%1\"").arg(raw));
    tenant.league = *league;
    return tenant;
}

Place decodePlace(const QJsonValue& value) {
    const json::ObjectReader reader(value, QString());
    Place place;
    place.id = reader.requiredString(QStringLiteral("i"));
    place.name = reader.requiredString(QStringLiteral("n"));
    place.latitude = reader.requiredDouble(QStringLiteral("a"));
    place.longitude = reader.requiredDouble(QStringLiteral("o"));
    place.country = reader.optionalString(QStringLiteral("c")).value_or(QString());
    place.area = reader.optionalString(QStringLiteral("r")).value_or(QString());

    const QJsonArray kinds = reader.requiredArray(QStringLiteral("k"));
    place.kinds.reserve(static_cast<std::size_t>(kinds.size()));
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QJsonValue kindValue = kinds.at(i);
        const QString raw = kindValue.isString() ? kindValue.toString()
                                                 : json::toString(kindValue, json::indexPath(QStringLiteral("k"), i));
        const auto kind = placeKind::fromRawValue(raw);
        if (!kind)
            json::fail(json::indexPath(QStringLiteral("k"), i), QStringLiteral("unknown kind \"%1\"").arg(raw));
        place.kinds.push_back(*kind);
    }

    if (const auto tenants = reader.optionalArray(QStringLiteral("t"))) {
        place.tenants.reserve(static_cast<std::size_t>(tenants->size()));
        for (qsizetype i = 0; i < tenants->size(); ++i)
            place.tenants.push_back(decodeTenant(tenants->at(i), json::indexPath(QStringLiteral("t"), i)));
    }

    const QString flags = reader.optionalString(QStringLiteral("f")).value_or(QString());
    place.isUSNationalPark = flags.contains(QLatin1Char('u'));
    place.isWildlifePark = flags.contains(QLatin1Char('w'));
    return place;
}

// Sorting by raw value rather than declaration order is what the file's
// consumers expect (it decides which sport styles a shared venue).
template <class T, class RawValue>
std::vector<T> distinctByRawValue(std::vector<T> values, RawValue rawValue) {
    std::stable_sort(values.begin(), values.end(),
                     [&](T a, T b) { return rawValue(a) < rawValue(b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

QJsonArray Tenant::toJson() const { return QJsonArray{team, league::rawValue(league)}; }

Tenant Tenant::fromJson(const QJsonValue& value, const QString& path) { return decodeTenant(value, path); }

bool Place::is(PlaceKind kind) const { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

std::vector<League> Place::leagues() const {
    std::vector<League> result;
    result.reserve(tenants.size());
    for (const Tenant& tenant : tenants)
        result.push_back(tenant.league);
    return distinctByRawValue(std::move(result), [](League l) { return league::rawValue(l); });
}

std::vector<Sport> Place::sports() const {
    std::vector<Sport> result;
    result.reserve(tenants.size());
    for (const Tenant& tenant : tenants)
        result.push_back(league::sport(tenant.league));
    return distinctByRawValue(std::move(result), [](Sport s) { return sport::rawValue(s); });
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
    std::optional<QString> name = countryName ? countryName(country) : std::nullopt;
    const QString countryText = name ? *name : country;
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
    if (path.isEmpty())
        return decodePlace(value);
    try {
        return decodePlace(value);
    } catch (const json::DecodeFailure& failure) {
        decodepath::rethrowUnder(path, failure.error());
    }
}

namespace decodepath {

void rethrowUnder(const QString& path, const json::DecodeError& error) {
    QString full = path;
    if (!error.path.isEmpty()) {
        if (!full.isEmpty() && !error.path.startsWith(QLatin1Char('[')))
            full += QLatin1Char('.');
        full += error.path;
    }
    json::fail(full, error.message);
}

} // namespace decodepath
} // namespace sitemere
