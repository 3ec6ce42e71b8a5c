// Reading and writing the store's values as the record kinds' field types.
#pragma once

#include "platform/store/Value.h"

#include "domain/support/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// Reading and writing the store's values as the record kinds' field types.
namespace records::convert {

// A value that holds another type, or nothing, makes get_if yield null and reads as an empty
// string. The readers below fall back in the same way instead of throwing.
inline QString text(const platform::store::Value& value) {
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

inline bool boolean(const platform::store::Value& value) {
    const auto* flag = std::get_if<bool>(&value);
    return flag && *flag;
}

// Only a qint64 counts: a stored double or bool is not converted and reads as 0.
inline qint64 integer(const platform::store::Value& value) {
    const auto* number = std::get_if<qint64>(&value);
    return number ? *number : 0;
}

inline double real(const platform::store::Value& value) {
    const auto* number = std::get_if<double>(&value);
    return number ? *number : 0.0;
}

inline QUuid uuid(const platform::store::Value& value) {
    const auto* id = std::get_if<QUuid>(&value);
    return id ? *id : QUuid();
}

// Keeps "no date" apart from the reference date: a stored 0.0 is a date, a value without a double
// is none.
inline std::optional<sitemere::Date> optionalDate(const platform::store::Value& value) {
    const auto* seconds = std::get_if<double>(&value);
    if (!seconds)
        return std::nullopt;
    return sitemere::Date{*seconds};
}

// For dates that are expected to be there; a missing one reads as the reference date, zero
// seconds.
inline sitemere::Date date(const platform::store::Value& value) {
    return sitemere::Date{real(value)};
}

inline platform::store::Value fromDate(const std::optional<sitemere::Date>& date) {
    if (!date)
        return platform::store::Value{};
    return date->secondsSinceReference;
}

inline std::optional<QByteArray> optionalBytes(const platform::store::Value& value) {
    const auto* bytes = std::get_if<QByteArray>(&value);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

inline platform::store::Value fromBytes(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return platform::store::Value{};
    // A null QByteArray becomes an empty one that is not null, so bytes that were given but are
    // empty stay distinct from no bytes at all.
    return bytes->isNull() ? QByteArray("") : *bytes;
}

} // namespace records::convert
