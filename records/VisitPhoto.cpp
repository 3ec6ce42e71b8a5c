/*
 * Gives a generic store object the typed face of a photo: its image, its thumbnail, its creation
 * time and the visit it belongs to. Both kinds of bytes go through the same pair of conversions,
 * so a missing image and an empty one read back differently.
 */
#include "records/PlaceRecords.h"

#include "records/Fields.h"
#include "records/StoreSchema.h"
#include "records/ValueConversions.h"

namespace records {

namespace field = fields::visitPhoto;

VisitPhoto::VisitPhoto(std::optional<QByteArray> imageData, std::optional<QByteArray> thumbnail)
    : Model(StoreSchema::entity(entityName)) {
    // Image and thumbnail are stored independently and either may be missing; neither is made from
    // the other.
    setImageData(imageData);
    setThumbnail(thumbnail);
}

std::optional<VisitPhoto> VisitPhoto::from(const platform::store::Model& object) {
    if (object.isNull() || object.entity().name != entityName)
        return std::nullopt;
    return VisitPhoto(object);
}

QUuid VisitPhoto::id() const {
    return convert::uuid(value(field::id));
}
std::optional<QByteArray> VisitPhoto::imageData() const {
    return convert::optionalBytes(value(field::imageData));
}
void VisitPhoto::setImageData(const std::optional<QByteArray>& data) {
    setValue(field::imageData, convert::fromBytes(data));
}
std::optional<QByteArray> VisitPhoto::thumbnail() const {
    return convert::optionalBytes(value(field::thumbnail));
}
void VisitPhoto::setThumbnail(const std::optional<QByteArray>& data) {
    setValue(field::thumbnail, convert::fromBytes(data));
}
sitemere::Date VisitPhoto::created() const {
    return convert::date(value(field::created));
}
// Moves the photo within VisitEntry::sortedPhotos(), which orders by this time.
void VisitPhoto::setCreated(sitemere::Date date) {
    setValue(field::created, date.secondsSinceReference);
}

std::optional<VisitEntry> VisitPhoto::visit() const {
    // A null object from the link is turned into "no visit" by the check in VisitEntry::from().
    return VisitEntry::from(toOne(field::visit));
}

platform::store::Status VisitPhoto::setVisit(const std::optional<VisitEntry>& visit) {
    return setToOne(field::visit, visit ? platform::store::Model(*visit) : platform::store::Model());
}

} // namespace records
