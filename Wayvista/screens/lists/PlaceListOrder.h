// Which places the list mode shows, in which order, and the second line of each row.
#pragma once

#include "domain/geo/GeoPoint.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"

#include <QString>
#include <optional>
#include <vector>

namespace wayvista {

class AppModel;

namespace placelist {

enum class Sort { name, country, distance };

struct SortEntry {
    Sort sort;
    const char* raw;
    const char* label;
};
inline constexpr SortEntry sorts[] = {
    {Sort::name, "name", QT_TRANSLATE_NOOP("wayvista::placelist", "Name")},
    {Sort::country, "country", QT_TRANSLATE_NOOP("wayvista::placelist", "Country")},
    {Sort::distance, "distance", QT_TRANSLATE_NOOP("wayvista::placelist", "Distance")},
};

// The globe's pins when the list is of the focus (or of everything with no
// focus), else every place of the collection (or catalog), unfiltered.
std::vector<sitemere::Place> source(const AppModel& model, const std::optional<sitemere::CollectionID>& collection);

// Name: the file browser's order (case-insensitive, numbers by value).
// Country: by the locale's country name with the same comparison, places
// without a known country last, then by name. Distance: nearest to `home`
// first, by name without a home. All stable.
std::vector<sitemere::Place> sorted(std::vector<sitemere::Place> places, Sort sort,
                                    const std::optional<sitemere::GeoPoint>& home);

// Teams of the collection's leagues (all teams without a collection), then
// the location; without teams, the location and, with a home, the distance.
// " · " only between two non-empty parts.
QString subtitle(const sitemere::Place& place, const std::optional<sitemere::CollectionID>& collection,
                 const AppModel& model);

// "1 place", "1,234 places".
QString countText(qsizetype count);

} // namespace placelist
} // namespace wayvista
