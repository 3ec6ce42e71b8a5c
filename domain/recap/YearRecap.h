// One calendar year of the user's visits, summed up for the year in review.
#pragma once

#include "domain/geo/Continent.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"
#include "domain/places/Sport.h"
#include "domain/support/Calendar.h"
#include "domain/support/Date.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sitemere {

class PlaceCatalog;
class VisitLog;

// One calendar year of the user's visits: how many, in which months, the
// places first visited that year and what the year's visits touched.
struct YearRecap {
    struct NewPlace {
        Place place;
        Date date; // the first visit ever
    };
    struct CollectionCount {
        CollectionID collection;
        int count = 0;
    };

    int year = 0;
    std::vector<NewPlace> newPlaces;           // earliest first
    int visits = 0;                            // dated visits to catalog places
    std::vector<QString> countries;            // distinct codes, ascending
    std::vector<Continent> continents;         // in continent order
    std::vector<Sport> sports;                 // in sport order
    std::vector<CollectionCount> byCollection; // new places per checklist, most first
    std::optional<int> busiestMonth;           // 1...12, the earlier month on a tie
    std::array<int, 12> visitsByMonth{};

    // Every year holding a dated visit, newest first; places the catalog no
    // longer knows count too.
    static std::vector<int> years(const VisitLog& log, const Calendar& calendar);

    // Never fails. Ids the catalog does not know are skipped; a visit in a
    // thirteenth month (in calendars that have one) counts in `visits` only.
    static YearRecap make(int year, const PlaceCatalog& catalog, const VisitLog& log, const Calendar& calendar);
};

} // namespace sitemere
