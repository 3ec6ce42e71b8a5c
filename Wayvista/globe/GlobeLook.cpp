/*
 * Converts a globe look to and from its stored text through one table, whose order is checked
 * against the enum at compile time.
 */
#include "Wayvista/globe/GlobeLook.h"

#include "domain/support/RawValueTable.h"

namespace wayvista::globeLook {

static_assert(sitemere::rawvalues::inDeclarationOrder(table, &Entry::look));

QString rawValue(GlobeLook look) {
    return sitemere::rawvalues::rawValue(table, look);
}

std::optional<GlobeLook> fromRawValue(const QString& raw) {
    return sitemere::rawvalues::fromRawValue<GlobeLook>(table, raw);
}

} // namespace wayvista::globeLook
