/*
 * Turns the app's general share card into the card of one year. The base input is taken over, its
 * headline, big number, facts and rows are replaced, and its pins are kept but lit anew; whatever
 * else it holds passes through unchanged. The year in review sheet takes its words from recapWord
 * too, so sheet and card name a count alike.
 */
#include "Wayvista/screens/share/RecapCard.h"

#include "domain/places/PlaceCatalog.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/progress/VisitLog.h"

#include <QCoreApplication>
#include <QLocale>

namespace wayvista {

using sitemere::ShareCard;

// Just 1 takes the singular, so 0 reads "0 new places". The words arrive as variables, so callers
// mark their literals with QT_TRANSLATE_NOOP in this same context for them to be collected for
// translation.
QString recapWord(qint64 count, const char* singular, const char* plural) {
    return QCoreApplication::translate("wayvista::recap", count == 1 ? singular : plural);
}

ShareCard::Input recapCardInput(const sitemere::YearRecap& recap, ShareCard::Input base,
                                const sitemere::PlaceCatalog& catalog, const sitemere::VisitLog& log) {
    ShareCard::Input input = std::move(base);
    input.headline = QCoreApplication::translate("wayvista::recap", "My %1 in places").arg(recap.year);
    const qint64 newPlaces = qint64(recap.newPlaces.size());
    input.bigNumber = QLocale().toString(newPlaces);
    input.bigLabel = recapWord(newPlaces, QT_TRANSLATE_NOOP("wayvista::recap", "new place"),
                               QT_TRANSLATE_NOOP("wayvista::recap", "new places"));
    // A count of none says nothing worth a place on the card ("0 sports").
    input.facts.clear();
    const std::pair<qint64, std::pair<const char*, const char*>> facts[] = {
        {qint64(recap.countries.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "country"), QT_TRANSLATE_NOOP("wayvista::recap", "countries")}},
        {qint64(recap.continents.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "continent"), QT_TRANSLATE_NOOP("wayvista::recap", "continents")}},
        {qint64(recap.sports.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "sport"), QT_TRANSLATE_NOOP("wayvista::recap", "sports")}},
    };
    for (const auto& [count, words] : facts) {
        if (count > 0)
            input.facts.push_back({QLocale().toString(count), recapWord(count, words.first, words.second)});
    }
    input.rows.clear();
    for (const auto& entry : recap.byCollection) {
        // The number after the plus belongs to the recap, the progress to the whole log: a row can
        // say "+2" beside 14 of 30 visited.
        const sitemere::CollectionProgress progress = catalog.progress(entry.collection, log);
        input.rows.push_back({entry.collection.title() + QStringLiteral("  +") + QLocale().toString(entry.count),
                              progress.visited, progress.total, entry.collection.colorHex(), entry.collection.glyph()});
    }
    for (ShareCard::Pin& pin : input.pins) {
        // Pins and places are matched by exactly equal coordinates, so two places at one point
        // light together. The mark the base carried is overwritten either way.
        pin.visited = std::any_of(recap.newPlaces.begin(), recap.newPlaces.end(), [&pin](const auto& fresh) {
            return fresh.place.latitude == pin.point.latitude && fresh.place.longitude == pin.point.longitude;
        });
    }
    return input;
}

} // namespace wayvista
