// What a share card shows, gathered from the model's current state.
#include "Wayvista/model/AppModel.h"

#include "Wayvista/AppIdentity.h"
#include "domain/support/Sorting.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace wayvista {

namespace {

// The callers pass both forms as English literals marked with QT_TRANSLATE_NOOP, and the lookup
// happens here. The context string must match the one in those macros, or the English text comes
// back untranslated. Only 1 takes the singular, so 0 reads "places visited".
QString counted(qsizetype n, const char* one, const char* many) {
    return QCoreApplication::translate("wayvista::AppModel", n == 1 ? one : many);
}

// The colour a share-card pin takes under the focus: a league keeps its own
// colour here, unlike the globe's pins.
std::uint32_t shareColor(const std::optional<sitemere::CollectionID>& focus, const sitemere::Place& place) {
    // Without a narrowing focus each pin is coloured by its own place; under any other focus all
    // pins share the focus's single colour.
    if (!focus || focus->kind() == sitemere::CollectionID::Case::allStadiums)
        return sitemere::CollectionID::style(place).colorHex();
    return focus->colorHex();
}

} // namespace

// The rows, the big number, the facts and the centre are worked out from the whole log, whatever
// the focus is. Only the pins follow the focus, so a card can state more visits than it marks.
sitemere::ShareCard::Input AppModel::shareInput(const QString& headline) const {
    sitemere::ShareCard::Input input;
    input.headline = headline;

    for (const sitemere::CollectionID& collection : sitemere::CollectionID::checklists()) {
        const sitemere::CollectionProgress progress = m_catalog.progress(collection, log());
        // A checklist without a visit gets no row, so an empty log gives a card without rows.
        if (progress.visited > 0)
            input.rows.push_back(
                {collection.title(), progress.visited, progress.total, collection.colorHex(), collection.glyph()});
    }
    // A total of 0 is divided as 1, which keeps the share finite for the sort. The highest share
    // comes first: 3 of 12 (0.25) ranks above 10 of 50 (0.2), although fewer places were visited.
    const auto share = [](const sitemere::ShareCard::Row& row) {
        return double(row.visited) / double(row.total == 0 ? 1 : row.total);
    };
    input.rows = sitemere::stableSorted(std::move(input.rows),
                                        [&](const auto& a, const auto& b) { return share(a) > share(b); });

    // In id order, so that the centre is summed the same way on every call.
    QList<QString> visitedIDs = log().visitedIDs().values();
    std::sort(visitedIDs.begin(), visitedIDs.end());
    std::vector<sitemere::Place> visited;
    for (const QString& id : visitedIDs) {
        // An id in the log that the catalog does not know is skipped, so it counts neither in the
        // big number nor in the centre.
        if (const sitemere::Place* place = m_catalog.place(id))
            visited.push_back(*place);
    }
    input.bigNumber = QLocale().toString(qint64(visited.size()));
    input.bigLabel = counted(qsizetype(visited.size()), QT_TRANSLATE_NOOP("wayvista::AppModel", "place visited"),
                             QT_TRANSLATE_NOOP("wayvista::AppModel", "places visited"));
    const qsizetype countries = m_catalog.visitedCountries(log()).size();
    const qsizetype continents = m_catalog.visitedContinents(log()).size();
    input.facts = {
        {QLocale().toString(qint64(countries)), counted(countries, QT_TRANSLATE_NOOP("wayvista::AppModel", "country"),
                                                        QT_TRANSLATE_NOOP("wayvista::AppModel", "countries"))},
        {QLocale().toString(qint64(continents)),
         counted(continents, QT_TRANSLATE_NOOP("wayvista::AppModel", "continent"),
                 QT_TRANSLATE_NOOP("wayvista::AppModel", "continents"))}};

    const OptionalCollection& focus = this->focus();
    const std::vector<sitemere::Place> base = focus ? m_catalog.places(*focus) : m_catalog.places();
    input.pins.reserve(base.size());
    for (const sitemere::Place& place : base)
        input.pins.push_back({place.coordinate(), shareColor(focus, place), log().visited(place.id)});

    // This centre stands when nothing has been visited. Otherwise the places are summed as
    // vectors, because degrees cannot be averaged across the date line: on the equator, longitudes
    // 170 and -170 would average to 0, while their vectors add up to one that points at 180.
    sitemere::GeoPoint center{30, -40};
    if (!visited.empty()) {
        sitemere::Vector3 sum{0, 0, 0};
        for (const sitemere::Place& place : visited) {
            const sitemere::Vector3 v = place.coordinate().unitVector();
            for (size_t i = 0; i < 3; ++i)
                sum[i] += v[i];
        }
        center = sitemere::GeoPoint::fromUnitVector(sum);
    }
    // std::clamp would keep a NaN; a card must face somewhere.
    center.latitude = std::isnan(center.latitude) ? 30 : std::clamp(center.latitude, -35.0, 45.0);
    // Only the latitude was limited: 60 has become 45 and -50 has become -35, while the longitude
    // is passed on as computed.
    input.center = center;

    input.brand = wayvista::appDisplayName();
    input.tagline = tr("Zoos · Aquariums · National Parks · Stadiums · %1").arg(wayvista::appDisplayName());
    return input;
}

} // namespace wayvista
