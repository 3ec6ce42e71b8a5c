/*
 * Turns scan results and skip counts into the translated sentences and detail lines the results
 * view shows. The notes on skipped folders and photos choose a sentence by count and leave its
 * ending to one shared helper, which adds either a full stop or the folder. Detail lines are
 * collected as a list of parts and joined at the end, so a missing date or location leaves no
 * stray separator. Nothing is kept between calls: each text depends on its arguments and the
 * current translation.
 */
#include "Wayvista/screens/photos/PhotoScanTexts.h"

#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/SearchRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace wayvista::photoscantexts {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

QString photos(int count) {
    return (count == 1 ? QCoreApplication::translate("wayvista::photoscantexts", "%1 photo")
                       : QCoreApplication::translate("wayvista::photoscantexts", "%1 photos"))
        .arg(QString::number(count));
}

// Gives an empty string without a date; both callers test the date first, since an empty part
// would still get a separator in the join.
QString firstSeen(const std::optional<sitemere::Date>& date) {
    return date ? QCoreApplication::translate("wayvista::photoscantexts", "First seen %1").arg(kit::mediumDate(*date))
                : QString();
}

// The sentence, then the folder on a line of its own, where a full stop
// after it could not be mistaken for part of its name. A line separator
// rather than a newline: the wrapping label breaks there.
QString withFolder(const QString& sentence, const QString& lead, const QString& folder) {
    // With no folder to name, the lead is dropped too, so the text never ends in a dangling "It is
    // in".
    if (folder.isEmpty())
        return sentence + QLatin1Char('.');
    return sentence + lead + QLatin1Char(':') + QChar(QChar::LineSeparator) + QDir::toNativeSeparators(folder);
}

} // namespace

QString summary(const sitemere::PhotoMatch::Result& result, int newPlaces) {
    const int found = int(result.places.size());
    // Each count is filled in before the pieces are joined: all three use %1, so a single arg() on
    // the joined text would put the first number in every place.
    QString text =
        (result.photosRead == 1 ? QCoreApplication::translate("wayvista::photoscantexts", "%1 photo read, ")
                                : QCoreApplication::translate("wayvista::photoscantexts", "%1 photos read, "))
            .arg(kit::groupedInteger(result.photosRead)) +
        QCoreApplication::translate("wayvista::photoscantexts", "%1 with a location. ")
            .arg(kit::groupedInteger(result.photosWithLocation)) +
        (found == 1 ? QCoreApplication::translate("wayvista::photoscantexts", "%1 place found")
                    : QCoreApplication::translate("wayvista::photoscantexts", "%1 places found"))
            .arg(QString::number(found));
    // With 5 places found and 3 new, this adds "(2 already on your globe)"; when all are new it
    // adds nothing.
    if (newPlaces < found)
        text += QCoreApplication::translate("wayvista::photoscantexts", " (%1 already on your globe)")
                    .arg(found - newPlaces);
    return text + QLatin1Char('.');
}

QString unopenedFolders(int count, const QString& firstFolder) {
    if (count == 1)
        return withFolder(QCoreApplication::translate("wayvista::photoscantexts",
                                                      "1 folder could not be opened, so its photos were skipped"),
                          QString(), firstFolder);
    // The count goes in before the folder is appended, so a folder name containing "%1" is left as
    // it is.
    return withFolder(QCoreApplication::translate("wayvista::photoscantexts",
                                                  "%1 folders could not be opened, so their photos were skipped")
                          .arg(kit::groupedInteger(count)),
                      QCoreApplication::translate("wayvista::photoscantexts", ". The first"), firstFolder);
}

QString unreadablePhotos(int count, const QString& firstFolder) {
    if (count == 1)
        return withFolder(
            QCoreApplication::translate("wayvista::photoscantexts", "1 photo could not be read, so it was left out"),
            QCoreApplication::translate("wayvista::photoscantexts", ". It is in"), firstFolder);
    return withFolder(
        QCoreApplication::translate("wayvista::photoscantexts", "%1 photos could not be read, so they were left out")
            .arg(kit::groupedInteger(count)),
        QCoreApplication::translate("wayvista::photoscantexts", ". The first is in"), firstFolder);
}

// The distance is passed on in kilometres; the callback chooses the unit and the format.
QString placeDetails(const sitemere::PhotoMatch::PlaceHit& hit, const std::function<QString(double)>& distance) {
    QStringList parts;
    if (hit.firstSeen)
        parts << firstSeen(hit.firstSeen);
    parts << photos(hit.photoCount);
    parts << QCoreApplication::translate("wayvista::photoscantexts", "%1 away").arg(distance(hit.nearestKm));
    const QString location =
        hit.place.locationLine([](const QString& code) { return kit::SearchRow::countryName(code); });
    if (!location.isEmpty())
        parts << location;
    return parts.join(separator);
}

QString regionTitle(const sitemere::GeoRegion& region) {
    if (region.kind == sitemere::GeoRegion::Kind::country)
        return kit::SearchRow::countryName(region.id).value_or(region.name);
    const QString code = region.country();
    // A state is told apart by its country: if no name is known for the code "US", Ohio reads
    // "Ohio, US".
    return region.name + QStringLiteral(", ") + kit::SearchRow::countryName(code).value_or(code);
}

QString regionDetails(const sitemere::PhotoMatch::RegionHit& hit) {
    QStringList parts;
    if (hit.firstSeen)
        parts << firstSeen(hit.firstSeen);
    parts << photos(hit.photoCount);
    return parts.join(separator);
}

} // namespace wayvista::photoscantexts
