// Reads JSON documents with errors that say why and where.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace sitemere::json {

// Why a document could not be decoded, and where: `path` names the value, for
// instance "places[12].k"; an empty path is the document itself.
struct DecodeError {
    QString path;
    QString message;

    QString describe() const;
};

// Thrown by the readers below and caught by each format's decoder, which turns
// it into its own error type. It never leaves the domain library.
class DecodeFailure : public std::exception {
  public:
    explicit DecodeFailure(DecodeError error) : m_error(std::move(error)) {}
    const DecodeError& error() const { return m_error; }
    const char* what() const noexcept override { return "JSON decode failure"; }

  private:
    DecodeError m_error;
};

[[noreturn]] void fail(const QString& path, const QString& message);

QString keyPath(const QString& parent, const QString& key);
QString indexPath(const QString& parent, qsizetype index);

// Parses a whole document; a syntax error fails with its byte offset.
QJsonValue parse(const QByteArray& bytes);

// Strict readers for one value. Integers refuse fractions, non-finite values
// and anything outside the range a double represents exactly.
QString toString(const QJsonValue& value, const QString& path);
double toDouble(const QJsonValue& value, const QString& path);
qint64 toInteger(const QJsonValue& value, const QString& path);
bool toBool(const QJsonValue& value, const QString& path);
QJsonArray toArray(const QJsonValue& value, const QString& path);

// Reads the fields of one JSON object. `required*` fail when the key is absent
// or null; `optional*` give nothing for an absent key or null. A value of the
// wrong type always fails, naming the key and its position.
class ObjectReader {
  public:
    ObjectReader(const QJsonValue& value, QString path);

    const QJsonObject& object() const { return m_object; }
    const QString& path() const { return m_path; }
    QString pathOf(const QString& key) const { return keyPath(m_path, key); }
    bool has(const QString& key) const;

    QJsonValue required(const QString& key) const;
    std::optional<QJsonValue> optional(const QString& key) const;

    QString requiredString(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    double requiredDouble(const QString& key) const;
    std::optional<double> optionalDouble(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    bool requiredBool(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;
    QJsonArray requiredArray(const QString& key) const;
    std::optional<QJsonArray> optionalArray(const QString& key) const;
    ObjectReader requiredObject(const QString& key) const;

  private:
    QJsonObject m_object;
    QString m_path;
};

// Compact UTF-8 encoding of an object or array.
QByteArray encode(const QJsonObject& object);
QByteArray encode(const QJsonArray& array);

} // namespace sitemere::json
