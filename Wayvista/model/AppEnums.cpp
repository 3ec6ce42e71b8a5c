#include "Wayvista/model/AppEnums.h"

#include "domain/support/RawValueTable.h"

namespace wayvista {

namespace visitFilter {

static_assert(sitemere::rawvalues::inDeclarationOrder(table, &Entry::filter));

QString rawValue(VisitFilter filter) {
    return sitemere::rawvalues::rawValue(table, filter);
}

std::optional<VisitFilter> fromRawValue(const QString& raw) {
    return sitemere::rawvalues::fromRawValue<VisitFilter>(table, raw);
}

} // namespace visitFilter

} // namespace wayvista
