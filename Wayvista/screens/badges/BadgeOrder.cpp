/*
 * Puts badge statuses in display order and supplies the tint and the words that go with them. The
 * functions keep no state and work only from what they are passed, so the grid, the cards and the
 * header can call them in any order.
 */
#include "Wayvista/screens/badges/BadgeOrder.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Formatting.h"

#include <QCoreApplication>

#include <algorithm>

namespace wayvista::badges {

std::vector<sitemere::BadgeStatus> ordered(std::vector<sitemere::BadgeStatus> statuses) {
    // Fractions are compared only between two unearned badges. Given 0.2, earned A, 0.8, earned B,
    // the result is A, B, 0.8, 0.2.
    std::stable_sort(statuses.begin(), statuses.end(),
                     [](const sitemere::BadgeStatus& a, const sitemere::BadgeStatus& b) {
                         if (a.earned() != b.earned())
                             return a.earned();
                         if (a.earned())
                             return false; // both earned: table order, whatever the dates
                         return a.fraction() > b.fraction();
                     });
    return statuses;
}

QColor tint(const sitemere::Badge& badge) {
    if (const auto collection = badge.collection())
        return kit::collectionColor(*collection);
    return kit::brandAccent();
}

QString accessibleLabel(const sitemere::BadgeStatus& status) {
    const QString progress =
        status.earned()
            ? QCoreApplication::translate("wayvista::badges", "earned")
            : QCoreApplication::translate("wayvista::badges", "%1 of %2").arg(status.current).arg(status.target);
    return status.badge.title + QStringLiteral(", ") + status.badge.detail + QStringLiteral(", ") + progress;
}

// The plain word covers two cases: a status without a date, and a date that formats to an empty
// string.
QString earnedText(const sitemere::BadgeStatus& status, const QTimeZone& zone) {
    if (!status.earnedOn)
        return QCoreApplication::translate("wayvista::badges", "Earned");
    const QString day = kit::mediumDate(*status.earnedOn, zone);
    return day.isEmpty() ? QCoreApplication::translate("wayvista::badges", "Earned")
                         : QCoreApplication::translate("wayvista::badges", "Earned %1").arg(day);
}

// An empty list gives "0 of 0 earned".
QString headerText(const std::vector<sitemere::BadgeStatus>& statuses) {
    const auto earned = std::count_if(statuses.begin(), statuses.end(),
                                      [](const sitemere::BadgeStatus& status) { return status.earned(); });
    return QCoreApplication::translate("wayvista::badges", "%1 of %2 earned").arg(earned).arg(statuses.size());
}

} // namespace wayvista::badges
