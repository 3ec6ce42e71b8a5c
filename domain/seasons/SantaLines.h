// What Santa says when his sleigh is clicked, and the days left until Christmas.
#pragma once

#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <QString>

#include <array>

namespace sitemere::SantaLines {

inline constexpr std::array<const char*, 8> lines = {
    "Ho ho ho! Have you been good this year?",    "The reindeer say hello. Well, they snorted.",
    "Just passing through. Mind the snow!",       "So many places to visit, and only one night!",
    "Cocoa break? Maybe after one more lap.",     "Every stop is on my list. Is yours?",
    "Fasten your seatbelts, it's a sleigh ride!", "Merry Christmas from up here!",
};

// Whole days from the start of the date's day to the next 25 December (0 on
// Christmas Day), in the given calendar; 0 when it cannot say.
int daysUntilChristmas(Date date, const Calendar& calendar);
// What Santa says on the n-th click on his sleigh (1 for the first).
QString line(int clicks, Date date, const Calendar& calendar);

} // namespace sitemere::SantaLines
