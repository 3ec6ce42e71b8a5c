// The seasonal scenes the globe can carry.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace sitemere {

// The seasonal scenes the globe can carry.
enum class Season { christmas, newYear, halloween, valentine, july4, lunarNewYear };

namespace season {

inline constexpr std::array<Season, 6> allCases = {Season::christmas, Season::newYear, Season::halloween,
                                                   Season::valentine, Season::july4,   Season::lunarNewYear};

QString rawValue(Season season);
QString title(Season season);
// Exactly the six raw values, case-sensitive.
std::optional<Season> fromRawValue(const QString& raw);

} // namespace season

enum class SeasonMotion { animated, still };

namespace seasonMotion {
QString rawValue(SeasonMotion motion);
std::optional<SeasonMotion> fromRawValue(const QString& raw);
} // namespace seasonMotion

// Which scene to show, how, and whether it is Christmas Eve.
struct SeasonPlan {
    Season season = Season::christmas;
    SeasonMotion motion = SeasonMotion::animated;
    bool christmasEve = false;

    bool operator==(const SeasonPlan&) const = default;
};

// A launch-time override of the calendar: none, scenes forced off, or one
// season forced whatever the date.
struct SeasonOverride {
    enum class Kind { none, off, season };

    Kind kind = Kind::none;
    Season forcedSeason = Season::christmas; // meaningful only for Kind::season

    static SeasonOverride none() { return {}; }
    static SeasonOverride off() { return {Kind::off, Season::christmas}; }
    static SeasonOverride force(Season season) { return {Kind::season, season}; }

    bool operator==(const SeasonOverride&) const = default;
};

} // namespace sitemere
