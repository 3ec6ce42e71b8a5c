// The words and numbers the progress widget shows, worked out apart from the painting so they can be checked.
#pragma once

#include "domain/widget/WidgetSnapshot.h"

#include <QColor>
#include <QString>

namespace wayvistawidget {

// "place" for exactly 1, else "places".
QString placesWord(qint64 placesVisited);
// "3 countries · 1 continent".
QString countriesAndContinents(qint64 countries, qint64 continents);
// "1 country" / "5 countries".
QString countriesLine(qint64 countries);
// "Latest: <name>", or empty when there is no latest place.
QString latestLine(const std::optional<QString>& latestPlace);
// "<visited> of <total>" and "<visited>/<total>".
QString visitedOfTotal(const sitemere::WidgetSnapshot::Row& row);
QString visitedSlashTotal(const sitemere::WidgetSnapshot::Row& row);

// The row's colour from 0xRRGGBB; the top byte is ignored.
QColor rowColor(std::uint32_t colorHex);
// visited / total, 0 when the total is 0; not clamped.
double rowFraction(const sitemere::WidgetSnapshot::Row& row);
// The width of a medium row's bar in a column `available` wide: at least 4,
// never wider than the column, whatever the fraction.
double barWidth(double available, double fraction);

} // namespace wayvistawidget
