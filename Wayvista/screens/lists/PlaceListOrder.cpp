/*
 * Chooses, orders and describes the places of a list, as free functions that keep no state between
 * calls. A caller takes the places from source(), passes them through sorted(), and then asks
 * subtitle() for each row's second line, giving source() and subtitle() the same collection so
 * that the rows and their teams agree. Name comparisons made here share one collator setup, so
 * ties within a country are ordered the same way as the plain name list.
 */
#include "Wayvista/screens/lists/PlaceListOrder.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "domain/bucket/BucketList.h"

#include <QCollator>
#include <QCoreApplication>
#include <algorithm>

namespace wayvista::placelist {

namespace {

// Numeric mode compares digit runs by value, so "Area 2" comes before "Area 10", which plain text
// order would reverse.
QCollator fileOrder() {
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const QString dot = QStringLiteral(" \u00B7 ");

} // namespace

std::vector<sitemere::Place> source(const AppModel& model, const std::optional<sitemere::CollectionID>& collection) {
    // Both sides are optionals, and two empty ones are equal: no collection with no focus also
    // gives the pins. Once this test has failed, an empty collection means that a focus is set,
    // and the whole catalog is returned.
    if (collection == model.focus())
        return model.pins();
    if (collection)
        return model.catalog().places(*collection);
    return model.catalog().places();
}

std::vector<sitemere::Place> sorted(std::vector<sitemere::Place> places, Sort sort,
                                    const std::optional<sitemere::GeoPoint>& home) {
    const QCollator collator = fileOrder();
    switch (sort) {
    case Sort::name:
        std::stable_sort(places.begin(), places.end(), [&](const sitemere::Place& a, const sitemere::Place& b) {
            return collator.compare(a.name, b.name) < 0;
        });
        return places;
    case Sort::country: {
        // Work out each key once; unknown countries carry none and go last.
        std::vector<std::pair<std::optional<QString>, sitemere::Place>> keyed;
        // The pairs own the places while they are sorted, so a key and its place move together.
        keyed.reserve(places.size());
        for (sitemere::Place& place : places)
            keyed.emplace_back(kit::SearchRow::countryName(place.country), std::move(place));
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            // Reached with one known and one unknown country, this puts the known one first. Two
            // unknown ones skip the country comparison and are ordered by name alone.
            if (a.first.has_value() != b.first.has_value())
                return a.first.has_value();
            if (a.first) {
                const int byCountry = collator.compare(*a.first, *b.first);
                if (byCountry != 0)
                    return byCountry < 0;
            }
            return collator.compare(a.second.name, b.second.name) < 0;
        });
        std::vector<sitemere::Place> result;
        result.reserve(keyed.size());
        for (auto& entry : keyed)
            result.push_back(std::move(entry.second));
        return result;
    }
    case Sort::distance: {
        std::vector<sitemere::Place> result;
        // The entries belong to this loop only, so their places can be moved out.
        for (sitemere::BucketList::Entry& entry : sitemere::BucketList::sorted(places, home))
            result.push_back(std::move(entry.place));
        return result;
    }
    }
    return places;
}

QString subtitle(const sitemere::Place& place, const std::optional<sitemere::CollectionID>& collection,
                 const AppModel& model) {
    QStringList teams;
    const std::vector<sitemere::League> leagues = collection ? collection->leagues() : std::vector<sitemere::League>{};
    for (const sitemere::Tenant& tenant : place.tenants) {
        // With a collection, a tenant counts only if its league is among the collection's, so a
        // place shared by two leagues names just the matching team.
        if (!collection || std::find(leagues.begin(), leagues.end(), tenant.league) != leagues.end())
            teams << tenant.team;
    }
    const QString location = place.locationLine(kit::SearchRow::countryName);
    QStringList parts;
    if (!teams.isEmpty()) {
        parts << teams.join(QStringLiteral(", "));
    } else if (model.home()) {
        parts << model.formatDistance(place.coordinate().distanceKm(model.home()->point()));
    }
    // The location follows the teams but precedes the distance. Teams "A" and "B" give "A, B ·
    // location"; without teams the distance is already at index 0 and is pushed back, giving
    // "location · distance".
    if (!location.isEmpty())
        parts.insert(teams.isEmpty() ? 0 : 1, location);
    return parts.join(dot);
}

QString countText(qsizetype count) {
    return kit::counted(count, QCoreApplication::translate("wayvista::placelist", "place"),
                        QCoreApplication::translate("wayvista::placelist", "places"));
}

} // namespace wayvista::placelist
