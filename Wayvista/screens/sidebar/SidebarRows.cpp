/*
 * Turns progress, tally and cruise values into the display text, accessible text and icons of the
 * sidebar's rows. The functions don't depend on one another, keep no state and build their result
 * anew on each call.
 */
#include "Wayvista/screens/sidebar/SidebarRows.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Formatting.h"

#include <QCoreApplication>

namespace wayvista::sidebar {

namespace {
const QString dot = QStringLiteral(" \u00B7 ");
}

QString collectionCaption(const sitemere::CollectionProgress& progress,
                          const std::optional<sitemere::CollectionID>& collection) {
    // Both numbers go in with a single arg call, so text already inserted isn't searched again for
    // place markers, and a translation may swap %1 and %2.
    QString caption = QCoreApplication::translate("wayvista::sidebar", "%1 of %2")
                          .arg(kit::groupedInteger(progress.visited), kit::groupedInteger(progress.total));
    if (collection)
        caption += dot + progress.percentText();
    return caption;
}

QString collectionValue(const sitemere::CollectionProgress& progress) {
    return QStringLiteral("%L1 of %L2 visited").arg(progress.visited).arg(progress.total);
}

QString cruisesCaption(const sitemere::CruiseTally& tally) {
    // The count picks the noun as well: 1 gives "1 port", while 0 and 2 give "0 ports" and "2
    // ports".
    const int ports = tally.portCount();
    return QStringLiteral("%L1 sailed").arg(tally.sailed) + dot +
           QStringLiteral("%L1 %2").arg(ports).arg(ports == 1 ? QStringLiteral("port") : QStringLiteral("ports"));
}

StatusIcon statusIcon(sitemere::CruiseStatus status) {
    switch (status) {
    case sitemere::CruiseStatus::sailed:
        return {kit::Symbol::checkmarkCircleFill, kit::cruiseColor()};
    case sitemere::CruiseStatus::booked:
        return {kit::Symbol::calendarCircle, kit::systemOrange()};
    case sitemere::CruiseStatus::wishlist:
        return {kit::Symbol::starCircle, kit::systemYellow()};
    }
    // Reached for a value outside the three enumerators, so that such a row still gets an icon.
    return {kit::Symbol::circle, kit::cruiseColor()};
}

QString cruiseAccessibleName(const sitemere::Cruise& cruise) {
    return cruise.displayName() + QStringLiteral(", ") + sitemere::cruiseStatus::title(cruise.status);
}

} // namespace wayvista::sidebar
