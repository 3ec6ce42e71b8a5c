// The small pictograms that stand for a collection, a sport, a place or a badge.
#pragma once

#include <QJsonValue>
#include <QString>
#include <array>
#include <optional>

namespace sitemere {

// One of the small pictograms that stand for a collection, a sport, a place or
// a badge. The raw value is the case name; files carry it as a single string.
enum class Glyph { paw, fish, mountain, baseball, football, basketball, hockey, soccer, flag, stadium, globe, ship };

namespace glyph {

inline constexpr std::array<Glyph, 12> allCases = {Glyph::paw,      Glyph::fish,       Glyph::mountain, Glyph::baseball,
                                                   Glyph::football, Glyph::basketball, Glyph::hockey,   Glyph::soccer,
                                                   Glyph::flag,     Glyph::stadium,    Glyph::globe,    Glyph::ship};

QString rawValue(Glyph glyph);
// Exactly the twelve raw values, case-sensitive; anything else is nothing.
std::optional<Glyph> fromRawValue(const QString& raw);

QJsonValue toJson(Glyph glyph);
// Throws json::DecodeFailure for anything but one of the raw strings.
Glyph fromJson(const QJsonValue& value, const QString& path = {});

} // namespace glyph
} // namespace sitemere
