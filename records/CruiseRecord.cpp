#include "records/CruiseRecord.h"

#include "records/Fields.h"
#include "records/StoreSchema.h"
#include "records/ValueConversions.h"

#include "domain/cruises/CruiseStatus.h"

namespace records {

namespace field = fields::cruiseRecord;

CruiseRecord::CruiseRecord(const sitemere::Cruise& cruise) : Model(StoreSchema::entity(entityName)) {
    setCruiseID(cruise.id);
    setValue(field::created, sitemere::Date::now().secondsSinceReference);
    update(cruise);
}

std::optional<CruiseRecord> CruiseRecord::from(const platform::store::Model& object) {
    if (object.isNull() || object.entity().name != entityName)
        return std::nullopt;
    return CruiseRecord(object);
}

void CruiseRecord::update(const sitemere::Cruise& cruise) {
    setValue(field::name, cruise.name);
    setValue(field::ship, cruise.ship);
    setValue(field::line, cruise.line);
    setValue(field::startDate, convert::fromDate(cruise.startDate));
    setValue(field::endDate, convert::fromDate(cruise.endDate));
    setStatus(sitemere::cruiseStatus::rawValue(cruise.status));
    setValue(field::notes, cruise.notes);
    setRouteData(sitemere::Cruise::encodeRoute(cruise.route()));
    setUpdated(sitemere::Date::now());
}

sitemere::Cruise CruiseRecord::cruise() const {
    sitemere::Cruise cruise;
    cruise.id = cruiseID();
    cruise.name = name();
    cruise.ship = ship();
    cruise.line = line();
    cruise.startDate = startDate();
    cruise.endDate = endDate();
    cruise.notes = notes();
    cruise.status = sitemere::cruiseStatus::fromRawValue(status()).value_or(sitemere::CruiseStatus::sailed);
    cruise.setRoute(sitemere::Cruise::decodeRoute(routeData()));
    return cruise;
}

QUuid CruiseRecord::cruiseID() const {
    return convert::uuid(value(field::cruiseID));
}
void CruiseRecord::setCruiseID(const QUuid& id) {
    setValue(field::cruiseID, id);
}
QString CruiseRecord::name() const {
    return convert::text(value(field::name));
}
QString CruiseRecord::ship() const {
    return convert::text(value(field::ship));
}
QString CruiseRecord::line() const {
    return convert::text(value(field::line));
}
std::optional<sitemere::Date> CruiseRecord::startDate() const {
    return convert::optionalDate(value(field::startDate));
}
std::optional<sitemere::Date> CruiseRecord::endDate() const {
    return convert::optionalDate(value(field::endDate));
}
QString CruiseRecord::status() const {
    return convert::text(value(field::status));
}
void CruiseRecord::setStatus(const QString& raw) {
    setValue(field::status, raw);
}
QString CruiseRecord::notes() const {
    return convert::text(value(field::notes));
}
std::optional<QByteArray> CruiseRecord::routeData() const {
    return convert::optionalBytes(value(field::routeData));
}
void CruiseRecord::setRouteData(const std::optional<QByteArray>& data) {
    setValue(field::routeData, convert::fromBytes(data));
}
sitemere::Date CruiseRecord::created() const {
    return convert::date(value(field::created));
}
sitemere::Date CruiseRecord::updated() const {
    return convert::date(value(field::updated));
}
void CruiseRecord::setUpdated(sitemere::Date date) {
    setValue(field::updated, date.secondsSinceReference);
}

} // namespace records
