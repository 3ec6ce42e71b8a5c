#include "domain/cruises/CruiseStatus.h"

#include "domain/support/RawValueTable.h"

namespace sitemere::cruiseStatus {

// The lookups read the table in declaration order, which is also the display order.
static_assert(rawvalues::inDeclarationOrder(table, &Entry::status));

QString rawValue(CruiseStatus status) {
    return rawvalues::rawValue(table, status);
}

QString title(CruiseStatus status) {
    return rawvalues::title(table, status);
}

std::optional<CruiseStatus> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<CruiseStatus>(table, raw);
}

} // namespace sitemere::cruiseStatus
