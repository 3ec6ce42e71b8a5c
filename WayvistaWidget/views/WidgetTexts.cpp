/*
 * Stateless helpers that turn a snapshot's numbers into the strings, colours and bar widths the
 * two layouts place.
 */
#include "WayvistaWidget/views/WidgetTexts.h"

#include <algorithm>
#include <cmath>

namespace wayvistawidget {

QString placesWord(qint64 placesVisited) {
    return placesVisited == 1 ? QStringLiteral("place") : QStringLiteral("places");
}

QString countriesAndContinents(qint64 countries, qint64 continents) {
    // Each arg() fills the lowest numbered marker left, so the calls must stay in this order. The
    // L writes a number in the default locale's form.
    return QStringLiteral("%L1 %2 \u00b7 %L3 %4")
        .arg(countries)
        .arg(countries == 1 ? QStringLiteral("country") : QStringLiteral("countries"))
        .arg(continents)
        .arg(continents == 1 ? QStringLiteral("continent") : QStringLiteral("continents"));
}

QString countriesLine(qint64 countries) {
    return QStringLiteral("%L1 %2").arg(countries).arg(countries == 1 ? QStringLiteral("country")
                                                                      : QStringLiteral("countries"));
}

QString latestLine(const std::optional<QString>& latestPlace) {
    return latestPlace ? QStringLiteral("Latest: ") + *latestPlace : QString();
}

QString visitedOfTotal(const sitemere::WidgetSnapshot::Row& row) {
    return QStringLiteral("%L1 of %L2").arg(row.visited).arg(row.total);
}

QString visitedSlashTotal(const sitemere::WidgetSnapshot::Row& row) {
    return QStringLiteral("%L1/%L2").arg(row.visited).arg(row.total);
}

QColor rowColor(std::uint32_t colorHex) {
    // 0x3366CC gives red 51, green 102 and blue 204.
    return QColor::fromRgb((colorHex >> 16) & 0xFF, (colorHex >> 8) & 0xFF, colorHex & 0xFF);
}

double rowFraction(const sitemere::WidgetSnapshot::Row& row) {
    // Converted before dividing, so that 3 of 4 gives 0.75 and not a whole number.
    return row.total == 0 ? 0.0 : double(row.visited) / double(row.total);
}

double barWidth(double available, double fraction) {
    // An infinite fraction fills the bar; NaN compares false and gives 0, which the next line
    // raises to 4.
    const double width = std::isfinite(fraction) ? available * fraction : (fraction > 0 ? available : 0);
    // In a column of 178, fractions of 0, 0.5 and 1.5 give 4, 89 and 178.
    return std::clamp(std::max(width, 4.0), 0.0, std::max(available, 4.0));
}

} // namespace wayvistawidget
