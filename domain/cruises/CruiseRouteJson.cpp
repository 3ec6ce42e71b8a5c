#include "domain/cruises/Cruise.h"

#include "domain/support/Json.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <algorithm>

namespace sitemere {

namespace {

const QString callsKey = QStringLiteral("calls");
const QString endKey = QStringLiteral("end");
const QString startKey = QStringLiteral("start");

std::optional<CruisePort> optionalPort(const json::ObjectReader& reader, const QString& key) {
    const auto value = reader.optional(key);
    if (!value)
        return std::nullopt;
    return CruisePort::fromJson(*value, reader.pathOf(key));
}

bool isWritable(const CruisePort& port) {
    return CruisePort::isValidCoordinate(port.latitude, port.longitude);
}

} // namespace

QJsonObject Cruise::Route::toJson() const {
    // QJsonObject keeps its keys sorted, which is the order the format wants.
    QJsonArray callArray;
    for (const CruisePort& call : calls)
        callArray.append(call.toJson());
    QJsonObject object{{callsKey, callArray}};
    if (end)
        object.insert(endKey, end->toJson());
    if (start)
        object.insert(startKey, start->toJson());
    return object;
}

Cruise::Route Cruise::Route::fromJson(const QJsonValue& value, const QString& path) {
    const json::ObjectReader reader(value, path);
    Route route;
    route.start = optionalPort(reader, startKey);
    route.end = optionalPort(reader, endKey);
    if (const auto callArray = reader.optionalArray(callsKey)) {
        const QString callsPath = reader.pathOf(callsKey);
        route.calls.reserve(size_t(callArray->size()));
        for (qsizetype i = 0; i < callArray->size(); ++i)
            route.calls.push_back(CruisePort::fromJson(callArray->at(i), json::indexPath(callsPath, i)));
    }
    return route;
}

QByteArray Cruise::encodeRoute(const Route& route) {
    // Ports made through CruisePort::custom or read from JSON always hold a
    // valid position; this guards values put together by hand.
    const bool writable = (!route.start || isWritable(*route.start)) && (!route.end || isWritable(*route.end)) &&
                          std::all_of(route.calls.begin(), route.calls.end(), isWritable);
    if (!writable)
        return QByteArrayLiteral("{}");
    return json::encode(route.toJson());
}

Cruise::Route Cruise::decodeRoute(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return {};
    try {
        return Route::fromJson(json::parse(*bytes));
    } catch (const json::DecodeFailure&) {
        return {};
    }
}

} // namespace sitemere

std::size_t std::hash<sitemere::Cruise::Route>::operator()(const sitemere::Cruise::Route& route) const noexcept {
    const std::hash<sitemere::CruisePort> portHash;
    std::size_t seed = qHashMulti(0, route.start ? portHash(*route.start) : 0, route.end ? portHash(*route.end) : 0,
                                  route.start.has_value(), route.end.has_value());
    for (const sitemere::CruisePort& call : route.calls)
        seed = qHashMulti(seed, portHash(call));
    return seed;
}
