// The sports of the venue collections, with their stored raw values.
#pragma once

#include "domain/places/Glyph.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sitemere {

enum class League : std::uint8_t; // domain/places/League.h

// The sports of the venue collections. The raw value is the case name and is
// also the sport's id ("sport." + raw value names its collection).
enum class Sport : std::uint8_t { baseball, americanFootball, basketball, iceHockey, soccer, motorsport };

namespace sport {

inline constexpr std::array<Sport, 6> allCases = {Sport::baseball,  Sport::americanFootball, Sport::basketball,
                                                  Sport::iceHockey, Sport::soccer,           Sport::motorsport};

QString rawValue(Sport sport);
// Where the raw value falls among all of them in ascending order
// ("americanFootball" is 0): a sort key that builds no string. A value from
// outside the enumeration, whose raw value is empty, comes before all.
int rawValueRank(Sport sport);
inline QString id(Sport sport) {
    return rawValue(sport);
}
std::optional<Sport> fromRawValue(const QString& raw);

QString title(Sport sport);
// 0xRRGGBB.
std::uint32_t colorHex(Sport sport);
Glyph glyph(Sport sport);
// The leagues of this sport, in league declaration order.
std::vector<League> leagues(Sport sport);

} // namespace sport
} // namespace sitemere
