#include "domain/support/Date.h"

#include <chrono>
#include <cmath>

namespace sitemere {

Date Date::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double unix = std::chrono::duration<double>(since).count();
    return fromUnixSeconds(unix);
}

Date Date::fromDateTime(const QDateTime& dateTime) {
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const {
    const double ms = std::floor(unixSeconds() * 1000.0 + 0.5);
    // Beyond ±100 million days QDateTime has no value, and the cast below would
    // be undefined; such a date has no calendar form.
    constexpr double limitMs = 8.64e15;
    if (!std::isfinite(ms) || ms > limitMs || ms < -limitMs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

} // namespace sitemere
