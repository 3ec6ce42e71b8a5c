#pragma once
// The Earth texture the globe shows, with the raw values the "look" setting stores.
#include <QString>

#include <array>
#include <optional>

namespace wayvista {

enum class GlobeLook { day, night };

namespace globeLook {
struct Entry {
    GlobeLook look;
    const char* raw;
};
inline constexpr std::array<Entry, 2> table{{
    {GlobeLook::day, "day"},
    {GlobeLook::night, "night"},
}};
QString rawValue(GlobeLook look);
std::optional<GlobeLook> fromRawValue(const QString& raw);
} // namespace globeLook

} // namespace wayvista
