/*
 * Turns a widget snapshot into JSON bytes and back. Writing runs from encode through toJson to
 * rowToJson for each row; reading runs from decode through fromJson to rowFromJson, and a failure
 * at either level travels up as an exception that decode turns into an error result. Writer and
 * reader each spell out the keys themselves, so a key changed in one must be changed in the other.
 */
#include "domain/widget/WidgetSnapshot.h"

#include <QJsonArray>

namespace sitemere {
namespace {

QJsonObject rowToJson(const WidgetSnapshot::Row& row) {
    // colorHex is widened because QJsonValue has no unsigned constructor, and a bare 32-bit
    // unsigned value would be ambiguous.
    return QJsonObject{
        {QStringLiteral("title"), row.title},
        {QStringLiteral("visited"), row.visited},
        {QStringLiteral("total"), row.total},
        {QStringLiteral("colorHex"), static_cast<qint64>(row.colorHex)},
        {QStringLiteral("glyph"), glyph::toJson(row.glyph)},
    };
}

WidgetSnapshot::Row rowFromJson(const QJsonValue& value, const QString& path) {
    const json::ObjectReader reader(value, path);
    WidgetSnapshot::Row row;
    row.title = reader.requiredString(QStringLiteral("title"));
    row.visited = reader.requiredInteger(QStringLiteral("visited"));
    row.total = reader.requiredInteger(QStringLiteral("total"));
    const qint64 color = reader.requiredInteger(QStringLiteral("colorHex"));
    // Checked while still 64 bits wide: the cast below would silently turn 4294967296 into 0.
    if (color < 0 || color > 0xFFFFFFFFLL)
        json::fail(reader.pathOf(QStringLiteral("colorHex")), QStringLiteral("colour %1 is out of range").arg(color));
    row.colorHex = static_cast<std::uint32_t>(color);
    row.glyph = glyph::fromJson(reader.required(QStringLiteral("glyph")), reader.pathOf(QStringLiteral("glyph")));
    return row;
}

} // namespace

QJsonObject WidgetSnapshot::toJson() const {
    QJsonArray rowArray;
    for (const Row& row : rows)
        rowArray.append(rowToJson(row));
    QJsonObject object{
        {QStringLiteral("updated"), updated.secondsSinceReference},
        {QStringLiteral("placesVisited"), placesVisited},
        {QStringLiteral("countries"), countries},
        {QStringLiteral("continents"), continents},
        {QStringLiteral("rows"), rowArray},
    };
    // Tests for presence, not for content, so an empty string is still written and stays distinct
    // from no place.
    if (latestPlace)
        object.insert(QStringLiteral("latestPlace"), *latestPlace);
    return object;
}

QByteArray WidgetSnapshot::encode() const {
    return json::encode(toJson());
}

WidgetSnapshot WidgetSnapshot::fromJson(const QJsonValue& value) {
    const json::ObjectReader reader(value, QString());
    WidgetSnapshot snapshot;
    snapshot.updated = Date{reader.requiredDouble(QStringLiteral("updated"))};
    snapshot.placesVisited = reader.requiredInteger(QStringLiteral("placesVisited"));
    snapshot.countries = reader.requiredInteger(QStringLiteral("countries"));
    snapshot.continents = reader.requiredInteger(QStringLiteral("continents"));
    const QJsonArray rowArray = reader.requiredArray(QStringLiteral("rows"));
    const QString rowsPath = reader.pathOf(QStringLiteral("rows"));
    // The index goes into the path so that a failure inside a row can be traced to that row.
    for (qsizetype i = 0; i < rowArray.size(); ++i)
        snapshot.rows.push_back(rowFromJson(rowArray.at(i), json::indexPath(rowsPath, i)));
    snapshot.latestPlace = reader.optionalString(QStringLiteral("latestPlace"));
    return snapshot;
}

base::Result<WidgetSnapshot, json::DecodeError> WidgetSnapshot::decode(const QByteArray& bytes) {
    // Covers both parsing the bytes and reading the members; exceptions of other types pass
    // through to the caller.
    try {
        return fromJson(json::parse(bytes));
    } catch (const json::DecodeFailure& failure) {
        return failure.error();
    }
}

} // namespace sitemere
