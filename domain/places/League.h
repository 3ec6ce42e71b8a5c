// The leagues whose teams' venues make up the stadium collections.
#pragma once

#include "domain/places/Sport.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace sitemere {

// The leagues whose teams' venues make up the stadium collections. The raw
// value is the case name: the place file stores it as a tenant's league and
// "league." + raw value names the league's collection.
enum class League : std::uint8_t { mlb, nfl, fbs, nba, wnba, nhl, mls, epl, bundesliga, laliga, seriea, ligue1, f1 };

namespace league {

inline constexpr std::array<League, 13> allCases = {
    League::mlb, League::nfl,        League::fbs,    League::nba,    League::wnba,   League::nhl, League::mls,
    League::epl, League::bundesliga, League::laliga, League::seriea, League::ligue1, League::f1};

// The singular and plural noun for a league's venues ("ballpark", "ballparks").
struct VenueNoun {
    QString one;
    QString many;
    bool operator==(const VenueNoun&) const = default;
};

QString rawValue(League league);
// Where the raw value falls among all of them in ascending order ("bundesliga"
// is 0): a sort key that builds no string. A value from outside the
// enumeration, whose raw value is empty, comes before all.
int rawValueRank(League league);
inline QString id(League league) {
    return rawValue(league);
}
std::optional<League> fromRawValue(const QString& raw);

QString title(League league);
Sport sport(League league);
VenueNoun venueNoun(League league);
// "2026" or "2026–27" (with an en dash).
QString season(League league);
int expectedTeams(League league);
// Nothing for leagues whose venue count is not fixed.
std::optional<int> expectedVenues(League league);

} // namespace league
} // namespace sitemere
