#include "domain/cruises/CruiseStatus.h"

namespace sitemere::cruiseStatus {

namespace {
const Entry& entryOf(CruiseStatus status) {
    for (const Entry& entry : table) {
        if (entry.status == status)
            return entry;
    }
    return table.front();
}
} // namespace

QString rawValue(CruiseStatus status) {
    return QString::fromLatin1(entryOf(status).raw);
}

QString title(CruiseStatus status) {
    return QString::fromLatin1(entryOf(status).title);
}

std::optional<CruiseStatus> fromRawValue(const QString& raw) {
    for (const Entry& entry : table) {
        if (raw == QLatin1String(entry.raw))
            return entry.status;
    }
    return std::nullopt;
}

} // namespace sitemere::cruiseStatus
