/*
 * Writes the remembered refresh state as a compact JSON object and reads it back. Reading is all
 * or nothing: one field of the wrong type discards the whole record, while a missing or null field
 * just leaves its optional empty. Both directions count the check time from one UTC reference
 * date, so it survives the round trip to the millisecond.
 */
#include "moreapps/loader/MoreAppsMeta.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>

namespace fellbrook {

namespace {

const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// Absent or null counts as success and leaves out untouched; false means a value of another type.
bool readText(const QJsonObject& object, const char* key, std::optional<QString>& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

QByteArray MoreAppsMeta::toJson() const {
    QJsonObject object;
    if (etag)
        object.insert("etag", *etag);
    if (lastModified)
        object.insert("lastModified", *lastModified);
    // Fractions are kept: 90250 ms after the reference date is written as 90.25.
    if (checkedAt)
        object.insert("checkedAt", double(referenceDate().msecsTo(*checkedAt)) / 1000.0);
    if (url)
        object.insert("url", *url);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<MoreAppsMeta> MoreAppsMeta::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    MoreAppsMeta meta;
    if (!readText(object, "etag", meta.etag) || !readText(object, "lastModified", meta.lastModified) ||
        !readText(object, "url", meta.url))
        return std::nullopt;
    const QJsonValue checked = object.value(QLatin1String("checkedAt"));
    if (!checked.isUndefined() && !checked.isNull()) {
        const double seconds = checked.toDouble(std::nan(""));
        // The limit, about 3170 years either way, keeps the product with 1000 inside the 64-bit
        // range of llround.
        if (!checked.isDouble() || !std::isfinite(seconds) || std::abs(seconds) > 1e11)
            return std::nullopt;
        meta.checkedAt = referenceDate().addMSecs(std::llround(seconds * 1000.0));
    }
    return meta;
}

} // namespace fellbrook
