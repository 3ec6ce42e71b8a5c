#include "domain/progress/CollectionProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace sitemere {

double CollectionProgress::fraction() const {
    return total == 0 ? 0.0 : static_cast<double>(visited) / static_cast<double>(total);
}

int CollectionProgress::remaining() const {
    // In 64 bits: hand-made extremes must not overflow.
    return static_cast<int>(std::clamp<qint64>(static_cast<qint64>(total) - visited, 0, INT_MAX));
}

int CollectionProgress::percent() const {
    if (total <= 0 || visited <= 0)
        return 0;
    if (visited >= total)
        return 100;
    const double rounded = std::round(static_cast<double>(visited) / static_cast<double>(total) * 100.0);
    // Started but not finished always shows between 1 and 99.
    return static_cast<int>(std::clamp(rounded, 1.0, 99.0));
}

QString CollectionProgress::percentText() const {
    if (total > 0 && visited > 0 && static_cast<double>(visited) / static_cast<double>(total) < 0.005)
        return QStringLiteral("<1%");
    return QString::number(percent()) + QLatin1Char('%');
}

} // namespace sitemere
