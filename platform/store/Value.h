// One attribute value as the store keeps it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUtf8StringView>
#include <QUuid>

#include <variant>

namespace platform::store {

// One attribute value. Empty (monostate) is an absent optional value. Dates
// are doubles (seconds since the caller's epoch), so they keep sub-second
// precision exactly.
using Value = std::variant<std::monostate, bool, qint64, double, QString, QUuid, QByteArray>;

inline bool isAbsent(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

// A UUID stored as text: the usual 36 characters are read directly, any
// other spelling as QUuid reads it; null when the text is not one.
QUuid uuidFromText(QUtf8StringView text);

// Orders two values of one attribute: absent first, then by the value itself.
// Values of different kinds (which one attribute never holds) order by kind.
int compareValues(const Value& a, const Value& b);

} // namespace platform::store
