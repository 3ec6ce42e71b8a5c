// The zodiac animal of a year and the Lunar New Year scene's note.
#pragma once

#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <QString>

#include <array>

namespace sitemere::LunarNewYear {

inline constexpr std::array<const char*, 12> animals = {"Rat",   "Ox",   "Tiger",  "Rabbit",  "Dragon", "Snake",
                                                        "Horse", "Goat", "Monkey", "Rooster", "Dog",    "Pig"};

// The zodiac animal of a year: 2020 is the Rat, 2019 the Pig.
QString animal(int year);
// The status sentence: "begins tomorrow" before the year's Lunar New Year day
// (judged in the given calendar), the plain form otherwise.
QString note(Date date, const Calendar& calendar);

} // namespace sitemere::LunarNewYear
