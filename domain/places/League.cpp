#include "domain/places/League.h"

#include "domain/support/RawValueRanks.h"
#include "domain/support/RawValueTable.h"

#include <iterator>

namespace sitemere::league {

namespace {

struct Row {
    const char* raw;
    const char* title; // UTF-8
    Sport sport;
    const char* venueOne;
    const char* venueMany;
    const char* season; // UTF-8
    int expectedTeams;
    int expectedVenues; // 0 when the count is not fixed
};

#define SEASON_SPLIT "2026\u201327"

// In declaration order.
constexpr Row rows[] = {
    {"mlb", "MLB", Sport::baseball, "ballpark", "ballparks", "2026", 30, 30},
    {"nfl", "NFL", Sport::americanFootball, "stadium", "stadiums", "2026", 32, 30},
    {"fbs", "NCAA FBS", Sport::americanFootball, "stadium", "stadiums", "2026", 138, 0},
    {"nba", "NBA", Sport::basketball, "arena", "arenas", SEASON_SPLIT, 30, 30},
    {"wnba", "WNBA", Sport::basketball, "arena", "arenas", "2026", 15, 15},
    {"nhl", "NHL", Sport::iceHockey, "arena", "arenas", SEASON_SPLIT, 32, 32},
    {"mls", "MLS", Sport::soccer, "stadium", "stadiums", "2026", 30, 30},
    {"epl", "Premier League", Sport::soccer, "stadium", "stadiums", SEASON_SPLIT, 20, 20},
    {"bundesliga", "Bundesliga", Sport::soccer, "stadium", "stadiums", SEASON_SPLIT, 18, 18},
    {"laliga", "La Liga", Sport::soccer, "stadium", "stadiums", SEASON_SPLIT, 20, 0},
    {"seriea", "Serie A", Sport::soccer, "stadium", "stadiums", SEASON_SPLIT, 20, 18},
    {"ligue1", "Ligue 1", Sport::soccer, "stadium", "stadiums", SEASON_SPLIT, 18, 18},
    {"f1", "Formula 1", Sport::motorsport, "circuit", "circuits", "2026", 24, 24},
};
static_assert(std::size(rows) == allCases.size());

#undef SEASON_SPLIT

// A value cast from outside the enumeration reads as an empty row.
const Row& row(League league) {
    static constexpr Row none{"", "", Sport::baseball, "", "", "", 0, 0};
    const auto index = static_cast<std::size_t>(league);
    return index < std::size(rows) ? rows[index] : none;
}

constexpr auto rankOfRow = rawValueRanks(rows);

} // namespace

QString rawValue(League league) {
    return rawvalues::rawValue(rows, league);
}

int rawValueRank(League league) {
    return rankOf(rankOfRow, league);
}

std::optional<League> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<League>(rows, raw);
}

QString title(League league) {
    return rawvalues::title(rows, league);
}
Sport sport(League league) {
    return row(league).sport;
}
VenueNoun venueNoun(League league) {
    return {QString::fromLatin1(row(league).venueOne), QString::fromLatin1(row(league).venueMany)};
}
QString season(League league) {
    return QString::fromUtf8(row(league).season);
}
int expectedTeams(League league) {
    return row(league).expectedTeams;
}
std::optional<int> expectedVenues(League league) {
    const int venues = row(league).expectedVenues;
    return venues > 0 ? std::optional(venues) : std::nullopt;
}

} // namespace sitemere::league
