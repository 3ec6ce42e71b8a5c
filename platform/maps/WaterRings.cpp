#include "platform/maps/WaterRings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace platform::maps {

namespace {

std::nullopt_t failed(QString* error, const QString& message) {
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<QPolygonF>> readWaterRings(const QByteArray& json, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return failed(error, QStringLiteral("not JSON: %1").arg(parse.errorString()));
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toInt() != 1)
        return failed(error, QStringLiteral("format is not 1"));
    const double scale = root.value(QStringLiteral("s")).toDouble();
    if (!(scale > 0) || !std::isfinite(scale))
        return failed(error, QStringLiteral("the scale \"s\" is not a positive number"));
    const QJsonValue rings = root.value(QStringLiteral("r"));
    if (!rings.isArray())
        return failed(error, QStringLiteral("\"r\" is not a list of rings"));
    std::vector<QPolygonF> read;
    read.reserve(std::size_t(rings.toArray().size()));
    for (const QJsonValue& value : rings.toArray()) {
        const QJsonArray numbers = value.toArray();
        const auto ring = read.size();
        if (!value.isArray() || numbers.size() < 6 || numbers.size() % 2 != 0)
            return failed(error, QStringLiteral("ring %1 is not three or more pairs of numbers").arg(ring));
        QPolygonF polygon;
        polygon.reserve(numbers.size() / 2);
        for (qsizetype i = 0; i < numbers.size(); i += 2) {
            const double longitude = numbers[i].toDouble(NAN) / scale;
            const double latitude = numbers[i + 1].toDouble(NAN) / scale;
            if (!(std::abs(longitude) <= 180) || !(std::abs(latitude) <= 90))
                return failed(error, QStringLiteral("ring %1 has a point off the globe").arg(ring));
            polygon.append(QPointF(longitude, latitude));
        }
        read.push_back(std::move(polygon));
    }
    return read;
}

} // namespace platform::maps
