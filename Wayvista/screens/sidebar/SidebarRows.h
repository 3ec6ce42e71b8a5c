// The words of the sidebar's rows: collection captions, the cruises caption, a cruise's status icon and its accessible name.
#pragma once

#include "Wayvista/screens/kit/Symbols.h"
#include "domain/cruises/Cruise.h"
#include "domain/cruises/CruiseTally.h"
#include "domain/places/CollectionID.h"
#include "domain/progress/CollectionProgress.h"

#include <QColor>
#include <QString>
#include <optional>

namespace wayvista::sidebar {

// "<visited> of <total>" with the locale's grouping, and for a collection
// (not "Everything") " · <percent>": "3 of 150 · 2%", "12 of 2,345".
QString collectionCaption(const sitemere::CollectionProgress& progress,
                          const std::optional<sitemere::CollectionID>& collection);
// "<visited> of <total> visited", plain digits: the row's accessible value.
QString collectionValue(const sitemere::CollectionProgress& progress);

// "<sailed> sailed · <ports> port(s)".
QString cruisesCaption(const sitemere::CruiseTally& tally);

struct StatusIcon {
    kit::Symbol symbol;
    QColor color;
};
StatusIcon statusIcon(sitemere::CruiseStatus status);
// "<display name>, <Sailed|Booked|Wishlist>".
QString cruiseAccessibleName(const sitemere::Cruise& cruise);

} // namespace wayvista::sidebar
