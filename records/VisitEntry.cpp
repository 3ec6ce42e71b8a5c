/*
 * Gives a generic store object the typed face of a visit. The class has no fields of its own:
 * getters read a stored value by its field name and convert it, and setters write one back. Links
 * to the place and the photos arrive as plain models and are checked for their kind before they
 * are handed out.
 */
#include "records/VisitEntry.h"

#include "records/PlaceRecords.h"

#include "records/Fields.h"
#include "records/StoreSchema.h"
#include "records/ValueConversions.h"

#include "domain/support/Sorting.h"

#include <limits>

namespace records {

namespace field = fields::visitEntry;

// Only the date is set here; the id and the creation time come from the schema's defaults.
VisitEntry::VisitEntry(std::optional<sitemere::Date> date) : Model(StoreSchema::entity(entityName)) {
    setDate(date);
}

std::optional<VisitEntry> VisitEntry::from(const platform::store::Model& object) {
    // The null test has to come first, so that entity() is only asked of a real object.
    if (object.isNull() || object.entity().name != entityName)
        return std::nullopt;
    return VisitEntry(object);
}

QUuid VisitEntry::id() const {
    return convert::uuid(value(field::id));
}
std::optional<sitemere::Date> VisitEntry::date() const {
    return convert::optionalDate(value(field::date));
}
void VisitEntry::setDate(std::optional<sitemere::Date> date) {
    setValue(field::date, convert::fromDate(date));
}
QString VisitEntry::note() const {
    return convert::text(value(field::note));
}
void VisitEntry::setNote(const QString& note) {
    setValue(field::note, note);
}

int VisitEntry::rating() const {
    const qint64 stored = convert::integer(value(field::rating));
    // The store holds 64 bits. A stored 3000000000 reads as 2147483647 where int has 32 bits,
    // instead of wrapping to a negative number. Ratings are not limited to 0 to 5 here.
    return int(std::clamp<qint64>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void VisitEntry::setRating(int rating) {
    setValue(field::rating, qint64(rating));
}
sitemere::Date VisitEntry::created() const {
    return convert::date(value(field::created));
}
void VisitEntry::setCreated(sitemere::Date date) {
    setValue(field::created, date.secondsSinceReference);
}

std::optional<PlaceRecord> VisitEntry::record() const {
    return PlaceRecord::from(toOne(field::record));
}

platform::store::Status VisitEntry::setRecord(const std::optional<PlaceRecord>& record) {
    // An empty Model stands for "no record".
    return setToOne(field::record, record ? platform::store::Model(*record) : platform::store::Model());
}

std::vector<VisitPhoto> VisitEntry::photos() const {
    std::vector<VisitPhoto> photos;
    for (const Model& member : toMany(field::photos)) {
        if (auto photo = VisitPhoto::from(member))
            photos.push_back(*photo);
    }
    return photos;
}

std::vector<VisitPhoto> VisitEntry::sortedPhotos() const {
    // Stable, so photos with equal times keep their order from photos(): times 5, 3, 5 come out as
    // the second, the first, the third.
    return sitemere::stableSorted(photos(), [](const VisitPhoto& a, const VisitPhoto& b) {
        return a.created().secondsSinceReference < b.created().secondsSinceReference;
    });
}

} // namespace records
