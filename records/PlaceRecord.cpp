#include "records/PlaceRecords.h"

#include "records/Fields.h"
#include "records/StoreSchema.h"
#include "records/ValueConversions.h"

#include "domain/support/Sorting.h"

#include <cmath>
#include <limits>

namespace records {

namespace field = fields::placeRecord;

PlaceRecord::PlaceRecord(const QString& placeID) : Model(StoreSchema::entity(entityName)) {
    setPlaceID(placeID);
}

std::optional<PlaceRecord> PlaceRecord::from(const platform::store::Model& object) {
    if (object.isNull() || object.entity().name != entityName)
        return std::nullopt;
    return PlaceRecord(object);
}

QString PlaceRecord::placeID() const {
    return convert::text(value(field::placeID));
}
void PlaceRecord::setPlaceID(const QString& placeID) {
    setValue(field::placeID, placeID);
}
bool PlaceRecord::wantToGo() const {
    return convert::boolean(value(field::wantToGo));
}
void PlaceRecord::setWantToGo(bool wantToGo) {
    setValue(field::wantToGo, wantToGo);
}
std::optional<sitemere::Date> PlaceRecord::wantSince() const {
    return convert::optionalDate(value(field::wantSince));
}
void PlaceRecord::setWantSince(std::optional<sitemere::Date> date) {
    setValue(field::wantSince, convert::fromDate(date));
}
sitemere::Date PlaceRecord::created() const {
    return convert::date(value(field::created));
}
void PlaceRecord::setCreated(sitemere::Date date) {
    setValue(field::created, date.secondsSinceReference);
}

std::vector<VisitEntry> PlaceRecord::visits() const {
    std::vector<VisitEntry> visits;
    for (const Model& member : toMany(field::visits)) {
        if (auto visit = VisitEntry::from(member))
            visits.push_back(*visit);
    }
    return visits;
}

namespace {

// A date that is not a number sorts as the earliest, so that the order stays
// consistent whatever a damaged store holds.
double sortKey(sitemere::Date date) {
    return std::isnan(date.secondsSinceReference) ? -std::numeric_limits<double>::infinity()
                                                  : date.secondsSinceReference;
}

} // namespace

std::vector<VisitEntry> PlaceRecord::sortedVisits() const {
    struct Keyed {
        VisitEntry visit;
        bool dated;
        double key;
    };
    std::vector<Keyed> keyed;
    for (const VisitEntry& visit : visits()) {
        const auto date = visit.date();
        keyed.push_back({visit, date.has_value(), sortKey(date ? *date : visit.created())});
    }
    keyed = sitemere::stableSorted(std::move(keyed), [](const Keyed& a, const Keyed& b) {
        if (a.dated != b.dated)
            return a.dated;
        return a.key > b.key;
    });
    std::vector<VisitEntry> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& entry : keyed)
        sorted.push_back(std::move(entry.visit));
    return sorted;
}

sitemere::VisitSummary PlaceRecord::summary() const {
    sitemere::VisitSummary summary;
    summary.wantToGo = wantToGo();
    std::optional<double> latestRated;
    forEachMember(field::visits, [&](const Model& member) {
        const auto entry = VisitEntry::from(member);
        if (!entry)
            return;
        const VisitEntry& visit = *entry;
        const auto date = visit.date();
        if (date)
            summary.dates.push_back(*date);
        else
            ++summary.undated;
        const int rating = visit.rating();
        if (rating <= 0)
            return;
        // Among rated visits the latest moment wins; on a tie the first in
        // stored order keeps it.
        const double moment = (date ? *date : visit.created()).secondsSinceReference;
        if (!latestRated || moment > *latestRated) {
            latestRated = moment;
            summary.rating = rating;
        }
    });
    return summary;
}

} // namespace records
