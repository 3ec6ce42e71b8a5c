/*
 * Builds the one-line texts and the status colour for a cruise, without keeping any state between
 * calls. The texts made of several parts gather only the parts that have something to say and join
 * them at the end, so a missing part leaves no stray separator. rowValue() builds on datesText().
 */
#include "Wayvista/screens/cruises/CruiseTexts.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Formatting.h"

#include <QCoreApplication>

namespace wayvista::cruisetexts {

namespace {

const QString dot = QStringLiteral(" \u00B7 ");

// Drops spaces and tabs only; a line break at either end stays, unlike with QString::trimmed().
// For text that is all blanks the first loop runs start up to end, the second does not run, and
// the result is empty.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == QLatin1Char(' ') || text.at(start) == QLatin1Char('\t')))
        ++start;
    while (end > start && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::optional<QString> datesText(const sitemere::Cruise& cruise, const QTimeZone& zone) {
    if (!cruise.startDate)
        return std::nullopt;
    // An end equal to or before the start counts as no end, so no empty or backward interval is
    // shown.
    if (!cruise.endDate || !(*cruise.endDate > *cruise.startDate))
        return kit::mediumDate(*cruise.startDate, zone);
    QString text = kit::dateInterval(*cruise.startDate, *cruise.endDate, zone);
    // nights() may give nothing; the interval then stands without a count.
    if (const auto nights = cruise.nights(zone))
        text += dot + kit::counted(*nights, QCoreApplication::translate("wayvista::cruisetexts", "night"),
                                   QCoreApplication::translate("wayvista::cruisetexts", "nights"));
    return text;
}

QString shipLine(const sitemere::Cruise& cruise) {
    QStringList parts;
    for (const QString& part : {trimmedBlanks(cruise.ship), trimmedBlanks(cruise.line)}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(dot);
}

QColor statusColor(sitemere::CruiseStatus status) {
    switch (status) {
    case sitemere::CruiseStatus::sailed:
        return kit::cruiseColor();
    case sitemere::CruiseStatus::booked:
        return kit::systemOrange();
    case sitemere::CruiseStatus::wishlist:
        return kit::systemYellow();
    }
    // Reached only by a value outside the enumerators, which the switch does not catch.
    return kit::cruiseColor();
}

QString tallyDetail(const sitemere::CruiseTally& tally, const sitemere::CollectionProgress& ports) {
    QStringList parts;
    if (tally.nights >= 1)
        parts << (tally.nights == 1 ? QCoreApplication::translate("wayvista::cruisetexts", "%1 night at sea")
                                    : QCoreApplication::translate("wayvista::cruisetexts", "%1 nights at sea"))
                     .arg(tally.nights);
    if (tally.booked > 0)
        parts << QCoreApplication::translate("wayvista::cruisetexts", "%1 booked").arg(tally.booked);
    if (tally.wishlist > 0)
        parts << QCoreApplication::translate("wayvista::cruisetexts", "%1 on the wishlist").arg(tally.wishlist);
    // Added whatever the counts are, so the line is never empty. With 12 nights, 1 booked, no
    // wishlist and 40 of 300 ports it reads "12 nights at sea · 1 booked · 40 of 300 listed
    // ports".
    parts << QCoreApplication::translate("wayvista::cruisetexts", "%1 of %2 listed ports")
                 .arg(ports.visited)
                 .arg(ports.total);
    return parts.join(dot);
}

QString rowValue(const sitemere::Cruise& cruise) {
    QStringList parts;
    const QString route = cruise.routeSummary();
    if (!route.isEmpty())
        parts << route;
    // Called without a zone, so the days are read in the system's time zone.
    if (const auto dates = datesText(cruise))
        parts << *dates;
    return parts.join(QStringLiteral(", "));
}

} // namespace wayvista::cruisetexts
