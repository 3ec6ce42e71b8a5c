#include "domain/seasons/Season.h"

#include "domain/support/RawValueTable.h"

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
static_assert(rawvalues::inDeclarationOrder(seasonNames, &SeasonNames::season));

struct MotionNames {
    SeasonMotion motion;
    const char* raw;
};

constexpr std::array<MotionNames, 2> motionNames = {{
    {SeasonMotion::animated, "animated"},
    {SeasonMotion::still, "still"},
}};
static_assert(rawvalues::inDeclarationOrder(motionNames, &MotionNames::motion));

} // namespace

namespace season {

QString rawValue(Season season) {
    return rawvalues::rawValue(seasonNames, season);
}
QString title(Season season) {
    return rawvalues::title(seasonNames, season);
}

std::optional<Season> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<Season>(seasonNames, raw);
}

} // namespace season

namespace seasonMotion {

QString rawValue(SeasonMotion motion) {
    return rawvalues::rawValue(motionNames, motion);
}

std::optional<SeasonMotion> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<SeasonMotion>(motionNames, raw);
}

} // namespace seasonMotion
} // namespace sitemere
