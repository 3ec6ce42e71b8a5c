// Christmas Eve in a given calendar, and where on Earth it is midnight.
#pragma once

#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

namespace sitemere::ChristmasEve {

// 24 December in the given calendar.
bool isEve(Date date, const Calendar& calendar);

// The whole-hour zone (-11 to 12) in which it is the first hour after local
// midnight, by plain UTC arithmetic. A date that is not finite counts as
// 00:00 UTC.
int midnightZoneOffset(Date date);
// Where local midnight lies right now: the eastern edge of that zone, moving
// west 15 degrees an hour.
double midnightLongitude(Date date);

} // namespace sitemere::ChristmasEve
