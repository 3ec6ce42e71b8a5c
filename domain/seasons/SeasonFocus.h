// The longitude the idle globe turns towards during a season, if it has one.
#pragma once

#include "domain/seasons/Season.h"
#include "domain/support/Date.h"

#include <optional>

namespace sitemere::SeasonFocus {

// The longitude the idle globe turns towards during a season, if it has one.
std::optional<double> longitude(const std::optional<SeasonPlan>& plan, Date date);

} // namespace sitemere::SeasonFocus
