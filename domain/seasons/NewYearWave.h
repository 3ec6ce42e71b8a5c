// Where on Earth the new year has begun, zone by zone across the date line.
#pragma once

#include "domain/support/Date.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sitemere::NewYearWave {

// The whole-hour UTC offsets, -12 to 14, west to east of the date line.
inline constexpr std::array<int, 27> offsets = {-12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1,
                                                2,   3,   4,   5,  6,  7,  8,  9,  10, 11, 12, 13, 14};
// How long a zone keeps celebrating after its own midnight.
inline constexpr double trailHours = 2.0;

enum class Phase { before, during, after };

struct Zone {
    int offset = 0;
    double longitude = 0;
    double strength = 0; // 0 to 1

    bool operator==(const Zone&) const = default;
};

// Everything below is worked out in UTC, from the instant alone.

// The year whose New Year is coming (in December) or has just come.
int year(Date date);
// Hours from that New Year's midnight UTC to the date; negative before it.
double utcHours(Date date);
double hoursIntoNewYear(int offset, Date date);
// The zone in the first hour of the New Year, if any.
std::optional<int> midnightOffset(Date date);
Phase phase(Date date);
double longitude(int offset);
// Where the midnight line lies inside the zone of midnightOffset().
std::optional<double> frontLongitude(Date date);
std::vector<Zone> zones(Date date);
std::optional<double> focusLongitude(Date date);
QString places(int offset);
// The status sentence shown under the globe.
QString note(Date date);

} // namespace sitemere::NewYearWave
