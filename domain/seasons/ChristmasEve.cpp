#include "domain/seasons/ChristmasEve.h"

#include <cmath>

namespace sitemere::ChristmasEve {
namespace {

struct TimeOfDay {
    int hour = 0;        // 0 to 23
    double fraction = 0; // of the hour, 0 to 1
};

TimeOfDay utcTimeOfDay(Date date) {
    constexpr double secondsPerDay = 86400;
    double s = std::fmod(date.unixSeconds(), secondsPerDay);
    if (!std::isfinite(s))
        s = 0;
    if (s < 0)
        s += secondsPerDay;
    if (s >= secondsPerDay) // a tiny negative remainder rounds up to a whole day
        s = 0;
    const int hour = static_cast<int>(std::floor(s / 3600));
    return {hour, s / 3600 - hour};
}

} // namespace

bool isEve(Date date, const Calendar& calendar) {
    const auto parts = calendar.components(date);
    return parts && parts->month == 12 && parts->day == 24;
}

int midnightZoneOffset(Date date) {
    const int hour = utcTimeOfDay(date).hour;
    return hour <= 11 ? -hour : 24 - hour;
}

double midnightLongitude(Date date) {
    const TimeOfDay time = utcTimeOfDay(date);
    const int offset = time.hour <= 11 ? -time.hour : 24 - time.hour;
    double longitude = offset * 15.0 + 7.5 - time.fraction * 15.0;
    if (longitude >= 180)
        longitude -= 360;
    if (longitude < -180)
        longitude += 360;
    return longitude;
}

} // namespace sitemere::ChristmasEve
