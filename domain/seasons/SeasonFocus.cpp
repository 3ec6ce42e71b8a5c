#include "domain/seasons/SeasonFocus.h"

#include "domain/seasons/ChristmasEve.h"
#include "domain/seasons/July4.h"
#include "domain/seasons/NewYearWave.h"

namespace sitemere::SeasonFocus {

std::optional<double> longitude(const std::optional<SeasonPlan>& plan, Date date) {
    if (!plan)
        return std::nullopt;
    switch (plan->season) {
    case Season::christmas:
        if (plan->christmasEve)
            return ChristmasEve::midnightLongitude(date);
        return std::nullopt;
    case Season::newYear:
        return NewYearWave::focusLongitude(date);
    case Season::july4:
        return July4::focusLongitude;
    case Season::halloween:
    case Season::valentine:
    case Season::lunarNewYear:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace sitemere::SeasonFocus
