#include "records/HomeSetting.h"

#include "records/Fields.h"
#include "records/StoreSchema.h"
#include "records/ValueConversions.h"

namespace records {

namespace field = fields::homeSetting;

HomeSetting::HomeSetting(const QString& name, double latitude, double longitude)
    : Model(StoreSchema::entity(entityName)) {
    setName(name);
    setLatitude(latitude);
    setLongitude(longitude);
    setUpdated(sitemere::Date::now());
}

std::optional<HomeSetting> HomeSetting::from(const platform::store::Model& object) {
    if (object.isNull() || object.entity().name != entityName)
        return std::nullopt;
    return HomeSetting(object);
}

QString HomeSetting::name() const {
    return convert::text(value(field::name));
}
void HomeSetting::setName(const QString& name) {
    setValue(field::name, name);
}
double HomeSetting::latitude() const {
    return convert::real(value(field::latitude));
}
void HomeSetting::setLatitude(double latitude) {
    setValue(field::latitude, latitude);
}
double HomeSetting::longitude() const {
    return convert::real(value(field::longitude));
}
void HomeSetting::setLongitude(double longitude) {
    setValue(field::longitude, longitude);
}
sitemere::Date HomeSetting::updated() const {
    return convert::date(value(field::updated));
}
void HomeSetting::setUpdated(sitemere::Date date) {
    setValue(field::updated, date.secondsSinceReference);
}

} // namespace records
