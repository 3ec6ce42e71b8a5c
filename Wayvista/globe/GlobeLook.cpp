#include "Wayvista/globe/GlobeLook.h"

namespace wayvista::globeLook {

QString rawValue(GlobeLook look) {
    for (const Entry& entry : table) {
        if (entry.look == look)
            return QString::fromLatin1(entry.raw);
    }
    return {};
}

std::optional<GlobeLook> fromRawValue(const QString& raw) {
    for (const Entry& entry : table) {
        if (raw == QLatin1String(entry.raw))
            return entry.look;
    }
    return std::nullopt;
}

} // namespace wayvista::globeLook
