#include "domain/support/Json.h"

#include <QJsonParseError>

#include <cmath>

namespace sitemere::json {

namespace {

constexpr double maxExactInteger = 9007199254740992.0; // 2^53

QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        return QStringLiteral("nothing");
    }
    return QStringLiteral("an unknown value");
}

[[noreturn]] void failType(const QJsonValue& value, const QString& path, const char* expected) {
    fail(path, QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), typeName(value)));
}

} // namespace

QString DecodeError::describe() const {
    if (path.isEmpty())
        return message;
    return QStringLiteral("%1: %2").arg(path, message);
}

void fail(const QString& path, const QString& message) {
    throw DecodeFailure(DecodeError{path, message});
}

QString keyPath(const QString& parent, const QString& key) {
    return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
}

QString indexPath(const QString& parent, qsizetype index) {
    return parent + QStringLiteral("[%1]").arg(index);
}

QJsonValue parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QString(), QStringLiteral("not valid JSON at byte %1 (%2)").arg(error.offset).arg(error.errorString()));
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    fail(QString(), QStringLiteral("the document is empty"));
}

QString toString(const QJsonValue& value, const QString& path) {
    if (!value.isString())
        failType(value, path, "a string");
    return value.toString();
}

double toDouble(const QJsonValue& value, const QString& path) {
    if (!value.isDouble())
        failType(value, path, "a number");
    const double number = value.toDouble();
    if (!std::isfinite(number))
        fail(path, QStringLiteral("the number is not finite"));
    return number;
}

qint64 toInteger(const QJsonValue& value, const QString& path) {
    const double number = toDouble(value, path);
    if (std::trunc(number) != number)
        fail(path, QStringLiteral("expected a whole number, found %1").arg(number));
    if (std::fabs(number) > maxExactInteger)
        fail(path, QStringLiteral("the number %1 is out of range").arg(number));
    return static_cast<qint64>(number);
}

bool toBool(const QJsonValue& value, const QString& path) {
    if (!value.isBool())
        failType(value, path, "a Boolean");
    return value.toBool();
}

QJsonArray toArray(const QJsonValue& value, const QString& path) {
    if (!value.isArray())
        failType(value, path, "an array");
    return value.toArray();
}

ObjectReader::ObjectReader(const QJsonValue& value, QString path) : m_path(std::move(path)) {
    if (!value.isObject())
        failType(value, m_path, "an object");
    m_object = value.toObject();
}

bool ObjectReader::has(const QString& key) const {
    return m_object.contains(key);
}

QJsonValue ObjectReader::required(const QString& key) const {
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        fail(pathOf(key), QStringLiteral("required key is missing"));
    if (it->isNull())
        fail(pathOf(key), QStringLiteral("required value is null"));
    return *it;
}

std::optional<QJsonValue> ObjectReader::optional(const QString& key) const {
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

QString ObjectReader::requiredString(const QString& key) const {
    return toString(required(key), pathOf(key));
}
double ObjectReader::requiredDouble(const QString& key) const {
    return toDouble(required(key), pathOf(key));
}
qint64 ObjectReader::requiredInteger(const QString& key) const {
    return toInteger(required(key), pathOf(key));
}
bool ObjectReader::requiredBool(const QString& key) const {
    return toBool(required(key), pathOf(key));
}
QJsonArray ObjectReader::requiredArray(const QString& key) const {
    return toArray(required(key), pathOf(key));
}

ObjectReader ObjectReader::requiredObject(const QString& key) const {
    return ObjectReader(required(key), pathOf(key));
}

std::optional<QString> ObjectReader::optionalString(const QString& key) const {
    const auto value = optional(key);
    return value ? std::optional(toString(*value, pathOf(key))) : std::nullopt;
}
std::optional<double> ObjectReader::optionalDouble(const QString& key) const {
    const auto value = optional(key);
    return value ? std::optional(toDouble(*value, pathOf(key))) : std::nullopt;
}
std::optional<qint64> ObjectReader::optionalInteger(const QString& key) const {
    const auto value = optional(key);
    return value ? std::optional(toInteger(*value, pathOf(key))) : std::nullopt;
}
std::optional<bool> ObjectReader::optionalBool(const QString& key) const {
    const auto value = optional(key);
    return value ? std::optional(toBool(*value, pathOf(key))) : std::nullopt;
}
std::optional<QJsonArray> ObjectReader::optionalArray(const QString& key) const {
    const auto value = optional(key);
    return value ? std::optional(toArray(*value, pathOf(key))) : std::nullopt;
}

QByteArray encode(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
QByteArray encode(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace sitemere::json
