// The continent of a country code.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace sitemere {

enum class Continent { africa, antarctica, asia, europe, northAmerica, oceania, southAmerica };

namespace continent {

inline constexpr std::array<Continent, 7> allCases = {
    Continent::africa,       Continent::antarctica, Continent::asia,        Continent::europe,
    Continent::northAmerica, Continent::oceania,    Continent::southAmerica};

QString rawValue(Continent continent);
QString title(Continent continent);
std::optional<Continent> fromRawValue(const QString& raw);

// The continent of an ISO 3166-1 alpha-2 code, upper-cased but not trimmed:
// "us" is North America, " US" and "UK" are nothing.
std::optional<Continent> ofCountry(const QString& code);

} // namespace continent
} // namespace sitemere
