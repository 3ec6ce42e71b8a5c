// The user's home as a stored record.
#pragma once

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include "domain/geo/GeoPoint.h"
#include "domain/support/Date.h"

#include <QString>

#include <optional>

namespace records {

// The user's home. Setting a home replaces every stored one; when several
// are stored, the one updated last is the home.
class HomeSetting : public platform::store::Model {
  public:
    static inline const QString entityName = QStringLiteral("HomeSetting");

    // The given values, updated now; not inserted.
    HomeSetting(const QString& name, double latitude, double longitude);
    static std::optional<HomeSetting> from(const platform::store::Model& object);
    // Newest first: the first one is the home.
    static platform::store::SortDescriptor newestFirst() { return {QStringLiteral("updated"), false}; }

    QString name() const;
    void setName(const QString& name);
    double latitude() const;
    void setLatitude(double latitude);
    double longitude() const;
    void setLongitude(double longitude);
    sitemere::Date updated() const;
    void setUpdated(sitemere::Date date);

    sitemere::GeoPoint point() const { return {latitude(), longitude()}; }

  private:
    explicit HomeSetting(platform::store::Model object) : Model(std::move(object)) {}
};

} // namespace records

template <>
struct std::hash<records::HomeSetting> : platform::store::ModelHash {};
