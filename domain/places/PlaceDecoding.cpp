#include "domain/places/PlaceDecoding.h"

#include <cmath>

namespace sitemere::placedecoding {

Tenant readTenant(const QJsonValue& value, const QString& path) {
    const QJsonArray pair = json::toArray(value, path);
    if (pair.size() < 2)
        json::fail(path, QStringLiteral("a tenant is a pair of a team and a league, found %1 values").arg(pair.size()));
    Tenant tenant;
    tenant.team = json::toString(pair.at(0), json::indexPath(path, 0));
    const QJsonValue leagueValue = pair.at(1);
    const QString raw =
        leagueValue.isString() ? leagueValue.toString() : json::toString(leagueValue, json::indexPath(path, 1));
    const auto league = league::fromRawValue(raw);
    if (!league)
        json::fail(json::indexPath(path, 1), QStringLiteral("unknown league \"%1\"").arg(raw));
    tenant.league = *league;
    return tenant;
}

Place readStrict(const QJsonValue& value) {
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
            place.tenants.push_back(readTenant(tenants->at(i), json::indexPath(QStringLiteral("t"), i)));
    }

    const QString flags = reader.optionalString(QStringLiteral("f")).value_or(QString());
    place.isUSNationalPark = flags.contains(QLatin1Char('u'));
    place.isWildlifePark = flags.contains(QLatin1Char('w'));
    return place;
}

void rethrowUnder(const QString& path, const json::DecodeError& error) {
    QString full = path;
    if (!error.path.isEmpty()) {
        if (!full.isEmpty() && !error.path.startsWith(QLatin1Char('[')))
            full += QLatin1Char('.');
        full += error.path;
    }
    json::fail(full, error.message);
}

// The fast reader accepts exactly what the strict decoder accepts; anything
// else gives nothing and the strict decoder says what is wrong.
std::optional<Place> readWellFormed(const QJsonObject& record) {
    using Type = QJsonValue::Type;
    const auto end = record.constEnd();
    const auto stringAt = [&](QLatin1String key, bool required, QString& out) {
        const auto it = record.constFind(key);
        if (it == end || it->type() == Type::Null)
            return !required;
        if (it->type() != Type::String)
            return false;
        out = it->toString();
        return true;
    };
    const auto numberAt = [&](QLatin1String key, double& out) {
        const auto it = record.constFind(key);
        if (it == end || it->type() != Type::Double)
            return false;
        out = it->toDouble();
        return std::isfinite(out);
    };

    Place place;
    QString flags;
    if (!stringAt(QLatin1String("i"), true, place.id) || !stringAt(QLatin1String("n"), true, place.name) ||
        !numberAt(QLatin1String("a"), place.latitude) || !numberAt(QLatin1String("o"), place.longitude) ||
        !stringAt(QLatin1String("c"), false, place.country) || !stringAt(QLatin1String("r"), false, place.area) ||
        !stringAt(QLatin1String("f"), false, flags))
        return std::nullopt;

    const auto kinds = record.constFind(QLatin1String("k"));
    if (kinds == end || kinds->type() != Type::Array)
        return std::nullopt;
    const QJsonArray kindValues = kinds->toArray();
    place.kinds.reserve(static_cast<std::size_t>(kindValues.size()));
    for (auto it = kindValues.constBegin(); it != kindValues.constEnd(); ++it) {
        if (it->type() != Type::String)
            return std::nullopt;
        const auto kind = placeKind::fromRawValue(it->toString());
        if (!kind)
            return std::nullopt;
        place.kinds.push_back(*kind);
    }

    const auto tenants = record.constFind(QLatin1String("t"));
    if (tenants != end && tenants->type() != Type::Null) {
        if (tenants->type() != Type::Array)
            return std::nullopt;
        const QJsonArray pairs = tenants->toArray();
        place.tenants.reserve(static_cast<std::size_t>(pairs.size()));
        for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
            if (it->type() != Type::Array)
                return std::nullopt;
            const QJsonArray pair = it->toArray();
            if (pair.size() < 2)
                return std::nullopt;
            const auto team = pair.constBegin();
            const auto leagueValue = team + 1;
            if (team->type() != Type::String || leagueValue->type() != Type::String)
                return std::nullopt;
            const auto league = league::fromRawValue(leagueValue->toString());
            if (!league)
                return std::nullopt;
            place.tenants.push_back({team->toString(), *league});
        }
    }

    place.isUSNationalPark = flags.contains(QLatin1Char('u'));
    place.isWildlifePark = flags.contains(QLatin1Char('w'));
    return place;
}

} // namespace sitemere::placedecoding
