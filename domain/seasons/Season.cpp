#include "domain/seasons/Season.h"

namespace sitemere {
namespace {

struct SeasonNames {
    Season season;
    const char* raw;
    const char* title;
};

// Raw values reach launch options and must not change.
constexpr std::array<SeasonNames, 6> seasonNames = {{
    {Season::christmas, "christmas", "Christmas"},
    {Season::newYear, "newyear", "New Year"},
    {Season::halloween, "halloween", "Halloween"},
    {Season::valentine, "valentine", "Valentine's Day"},
    {Season::july4, "july4", "Fourth of July"},
    {Season::lunarNewYear, "lunarnewyear", "Lunar New Year"},
}};

const SeasonNames& namesOf(Season season) {
    return seasonNames[static_cast<std::size_t>(season)];
}

struct MotionNames {
    SeasonMotion motion;
    const char* raw;
};

constexpr std::array<MotionNames, 2> motionNames = {{
    {SeasonMotion::animated, "animated"},
    {SeasonMotion::still, "still"},
}};

} // namespace

namespace season {

QString rawValue(Season season) {
    return QString::fromLatin1(namesOf(season).raw);
}
QString title(Season season) {
    return QString::fromUtf8(namesOf(season).title);
}

std::optional<Season> fromRawValue(const QString& raw) {
    for (const SeasonNames& names : seasonNames)
        if (raw == QLatin1String(names.raw))
            return names.season;
    return std::nullopt;
}

} // namespace season

namespace seasonMotion {

QString rawValue(SeasonMotion motion) {
    return QString::fromLatin1(motionNames[static_cast<std::size_t>(motion)].raw);
}

std::optional<SeasonMotion> fromRawValue(const QString& raw) {
    for (const MotionNames& names : motionNames)
        if (raw == QLatin1String(names.raw))
            return names.motion;
    return std::nullopt;
}

} // namespace seasonMotion
} // namespace sitemere
