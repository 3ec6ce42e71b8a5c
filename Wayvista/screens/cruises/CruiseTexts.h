// The words shown for a cruise: its dates ("Mar 3 – 10, 2024 · 7 nights"), ship line, status colour and the tally's detail line.
#pragma once

#include "domain/cruises/Cruise.h"
#include "domain/cruises/CruiseTally.h"
#include "domain/progress/CollectionProgress.h"

#include <QColor>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace wayvista::cruisetexts {

// None without a start date; the interval and its nights when the end is
// later; else the start date alone. Days are read in `zone`.
std::optional<QString> datesText(const sitemere::Cruise& cruise, const QTimeZone& zone = QTimeZone::systemTimeZone());
// Ship and line, trimmed, the empty ones left out, joined with " · ".
QString shipLine(const sitemere::Cruise& cruise);
QColor statusColor(sitemere::CruiseStatus status);
// "<n> night(s) at sea · <b> booked · <w> on the wishlist · <v> of <t> listed ports",
// the first three only when not zero.
QString tallyDetail(const sitemere::CruiseTally& tally, const sitemere::CollectionProgress& ports);
// The route, then the dates when there are any, joined with ", ".
QString rowValue(const sitemere::Cruise& cruise);

} // namespace wayvista::cruisetexts
