#include "domain/seasons/SeasonResolver.h"

#include "domain/seasons/ChristmasEve.h"
#include "domain/seasons/SeasonCalendar.h"

namespace sitemere::SeasonResolver {

std::optional<SeasonPlan> plan(bool enabled, bool reduceMotion, const SeasonOverride& forced, Date date,
                               const Calendar& calendar) {
    if (!enabled)
        return std::nullopt;

    std::optional<Season> season;
    switch (forced.kind) {
    case SeasonOverride::Kind::off:
        return std::nullopt;
    case SeasonOverride::Kind::season:
        season = forced.forcedSeason;
        break;
    case SeasonOverride::Kind::none:
        season = SeasonCalendar::season(date, calendar);
        break;
    }
    if (!season)
        return std::nullopt;

    SeasonPlan result;
    result.season = *season;
    result.motion = reduceMotion ? SeasonMotion::still : SeasonMotion::animated;
    result.christmasEve = *season == Season::christmas && ChristmasEve::isEve(date, calendar);
    return result;
}

} // namespace sitemere::SeasonResolver
