// Each row's place among a table's raw values in ascending order, worked out
// at compile time, so that sorting by raw value needs no strings.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sitemere {

template <class Row, std::size_t N>
constexpr std::array<int, N> rawValueRanks(const Row (&rows)[N]) {
    std::array<int, N> ranks{};
    for (std::size_t i = 0; i < N; ++i)
        for (const Row& other : rows)
            ranks[i] += std::string_view(other.raw) < std::string_view(rows[i].raw) ? 1 : 0;
    return ranks;
}

// The rank of `value` among `ranks` (row i stands for case i); -1, before all,
// for a value from outside the enumeration.
template <std::size_t N, class Enum>
constexpr int rankOf(const std::array<int, N>& ranks, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? ranks[index] : -1;
}

} // namespace sitemere
