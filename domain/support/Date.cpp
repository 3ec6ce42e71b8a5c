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
    if (!std::isfinite(ms))
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

} // namespace sitemere
