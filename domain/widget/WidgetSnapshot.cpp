#include "domain/widget/WidgetSnapshot.h"

#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"
#include "domain/support/Sorting.h"

#include <QHashFunctions>
#include <QTimeZone>

#include <algorithm>
#include <climits>

namespace sitemere {
namespace {

constexpr std::size_t maximumRows = 4;

int clampedToInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

bool hasVisits(const WidgetSnapshot::Row& row) {
    return row.visited > 0;
}

// Rows with visits come first, the most complete first; rows without visits
// keep their order.
bool displaysBefore(const WidgetSnapshot::Row& a, const WidgetSnapshot::Row& b) {
    if (hasVisits(a) != hasVisits(b))
        return hasVisits(a);
    return a.progress().fraction() > b.progress().fraction();
}

} // namespace

CollectionProgress WidgetSnapshot::Row::progress() const {
    return CollectionProgress{clampedToInt(visited), clampedToInt(total)};
}

WidgetSnapshot WidgetSnapshot::make(const PlaceCatalog& catalog, const VisitLog& log,
                                    const std::vector<CollectionID>& collections,
                                    const std::optional<QString>& latestPlace, Date now) {
    std::vector<Row> rows;
    for (const CollectionID& collection : collections) {
        // Counted where the catalog keeps its members, without a list of their ids.
        const CollectionProgress progress = catalog.progress(collection, log);
        if (progress.total == 0)
            continue;
        rows.push_back(
            {collection.title(), progress.visited, progress.total, collection.colorHex(), collection.glyph()});
    }
    rows = stableSorted(std::move(rows), displaysBefore);
    if (rows.size() > maximumRows)
        rows.resize(maximumRows);

    WidgetSnapshot snapshot;
    snapshot.updated = now;
    snapshot.placesVisited = log.visitedIDs().size();
    snapshot.countries = catalog.visitedCountries(log).size();
    snapshot.continents = catalog.visitedContinents(log).size();
    snapshot.rows = std::move(rows);
    snapshot.latestPlace = latestPlace;
    return snapshot;
}

const WidgetSnapshot& WidgetSnapshot::sample() {
    static const WidgetSnapshot snapshot = [] {
        WidgetSnapshot s;
        s.updated = Date::fromDateTime(QDateTime(QDate(2026, 10, 13), QTime(14, 0), QTimeZone::utc()));
        s.placesVisited = 87;
        s.countries = 9;
        s.continents = 4;
        s.rows = {
            {QStringLiteral("MLB"), 22, 30, 0xF43F5E, Glyph::baseball},
            {QStringLiteral("US National Parks"), 19, 63, 0xFBBF24, Glyph::mountain},
            {QStringLiteral("Aquariums"), 12, 434, 0x22D3EE, Glyph::fish},
            {QStringLiteral("Zoos"), 21, 1879, 0x4ADE80, Glyph::paw},
        };
        s.latestPlace = QStringLiteral("Monterey Bay Aquarium");
        return s;
    }();
    return snapshot;
}

std::size_t qHash(const WidgetSnapshot::Row& row, std::size_t seed) noexcept {
    return qHashMulti(seed, row.title, row.visited, row.total, row.colorHex, static_cast<int>(row.glyph));
}

std::size_t qHash(const WidgetSnapshot& snapshot, std::size_t seed) noexcept {
    std::size_t hash = qHashMulti(seed, snapshot.updated.secondsSinceReference, snapshot.placesVisited,
                                  snapshot.countries, snapshot.continents, snapshot.rows.size());
    for (const WidgetSnapshot::Row& row : snapshot.rows)
        hash = qHash(row, hash);
    return qHashMulti(hash, snapshot.latestPlace.has_value(), snapshot.latestPlace.value_or(QString()));
}

} // namespace sitemere
