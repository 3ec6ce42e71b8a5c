// What a catalog place is, with its stored raw values.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace sitemere {

// What a catalog place is. The raw value is what the place file stores.
enum class PlaceKind { zoo, aquarium, nationalPark, venue };

namespace placeKind {

inline constexpr std::array<PlaceKind, 4> allCases = {PlaceKind::zoo, PlaceKind::aquarium, PlaceKind::nationalPark,
                                                      PlaceKind::venue};

// "zoo", "aquarium", "park", "venue".
QString rawValue(PlaceKind kind);
std::optional<PlaceKind> fromRawValue(const QString& raw);

} // namespace placeKind
} // namespace sitemere
