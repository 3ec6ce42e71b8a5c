#include "Wayvista/model/AppEnums.h"

namespace wayvista {

namespace visitFilter {

QString rawValue(VisitFilter filter) {
    for (const Entry& entry : table) {
        if (entry.filter == filter)
            return QString::fromLatin1(entry.raw);
    }
    return {};
}

std::optional<VisitFilter> fromRawValue(const QString& raw) {
    for (const Entry& entry : table) {
        if (raw == QLatin1String(entry.raw))
            return entry.filter;
    }
    return std::nullopt;
}

} // namespace visitFilter

} // namespace wayvista
