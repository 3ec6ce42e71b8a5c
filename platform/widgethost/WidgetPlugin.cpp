#include "platform/widgethost/WidgetPlugin.h"

namespace platform::widgethost {

QString familyName(Family family) {
    return family == Family::small ? QStringLiteral("small") : QStringLiteral("medium");
}

std::optional<Family> familyFromName(const QString& name) {
    if (name == QLatin1String("small"))
        return Family::small;
    if (name == QLatin1String("medium"))
        return Family::medium;
    return std::nullopt;
}

QSize familySize(Family family) {
    return family == Family::small ? QSize(170, 170) : QSize(364, 170);
}

} // namespace platform::widgethost
