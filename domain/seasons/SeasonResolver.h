// Which seasonal scene, if any, a moment shows, and how it moves.
#pragma once

#include "domain/seasons/Season.h"
#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <optional>

namespace sitemere::SeasonResolver {

// The scene for a moment: none when the scenes are switched off, forced off,
// or the date lies in no window. A forced season applies whatever the date.
// The date is judged in the calendar passed in (the user's, in the program).
std::optional<SeasonPlan> plan(bool enabled, bool reduceMotion, const SeasonOverride& forced, Date date,
                               const Calendar& calendar);

} // namespace sitemere::SeasonResolver
