// Looks an enumeration's cases up both ways in a table of rows that give each
// case its stored raw value (`raw`, or the row itself when it is only a
// string) and, where it has one, its title (`title`).
//
//   constexpr Row rows[] = {{"sailed", "Sailed"}, {"booked", "Booked"}}; // in declaration order
//   QString rawValue(CruiseStatus status) { return rawvalues::rawValue(rows, status); }
//
// Row i stands for case i. A value cast from outside the enumeration has no
// row: its raw value and title are empty.
#pragma once

#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <iterator>
#include <optional>

namespace sitemere::rawvalues {

namespace detail {
constexpr const char* rawOf(const char* row) {
    return row;
}
template <class Row>
constexpr const char* rawOf(const Row& row) {
    return row.raw;
}
} // namespace detail

// The row of `value`, or none for a value outside the table.
template <class Rows, class Enum>
constexpr auto rowOf(const Rows& rows, Enum value) -> decltype(&*std::begin(rows)) {
    const auto index = static_cast<std::size_t>(value);
    return index < std::size(rows) ? &*(std::begin(rows) + index) : nullptr;
}

template <class Rows, class Enum>
QString rawValue(const Rows& rows, Enum value) {
    const auto* row = rowOf(rows, value);
    return row ? QString::fromLatin1(detail::rawOf(*row)) : QString();
}

// Titles are UTF-8.
template <class Rows, class Enum>
QString title(const Rows& rows, Enum value) {
    const auto* row = rowOf(rows, value);
    return row ? QString::fromUtf8(row->title) : QString();
}

// The case whose raw value is exactly `raw` (case-sensitive), or none.
template <class Enum, class Rows>
std::optional<Enum> fromRawValue(const Rows& rows, const QString& raw) {
    std::size_t index = 0;
    for (const auto& row : rows) {
        if (raw == QLatin1String(detail::rawOf(row)))
            return static_cast<Enum>(index);
        ++index;
    }
    return std::nullopt;
}

// Whether a table that also names its cases (through `member`) lists them in
// declaration order, as the lookups above need.
template <class Rows, class Member>
constexpr bool inDeclarationOrder(const Rows& rows, Member member) {
    std::size_t index = 0;
    for (const auto& row : rows) {
        if (static_cast<std::size_t>(row.*member) != index)
            return false;
        ++index;
    }
    return true;
}

} // namespace sitemere::rawvalues
