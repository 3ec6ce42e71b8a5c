// The stored form of one cruise.
#pragma once

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include "domain/cruises/Cruise.h"
#include "domain/support/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace records {

// The stored form of one cruise: its fields as attributes, its status as
// text and its ports as one JSON route. Several records may carry the same
// cruise id; the app model keeps the one updated last.
class CruiseRecord : public platform::store::Model {
  public:
    static inline const QString entityName = QStringLiteral("CruiseRecord");

    // The cruise's id, created now, every other field as update(from:) sets
    // it; not inserted.
    explicit CruiseRecord(const sitemere::Cruise& cruise);
    static std::optional<CruiseRecord> from(const platform::store::Model& object);
    static platform::store::SortDescriptor newestFirst() { return {QStringLiteral("updated"), false}; }

    // Writes every field of the cruise and sets `updated` to now; the cruise
    // id and the creation date stay.
    void update(const sitemere::Cruise& cruise);
    // The stored cruise. A status that is not one of the raw texts reads as
    // sailed; an absent or unreadable route reads as no ports at all.
    sitemere::Cruise cruise() const;

    QUuid cruiseID() const;
    void setCruiseID(const QUuid& id);
    QString name() const;
    QString ship() const;
    QString line() const;
    std::optional<sitemere::Date> startDate() const;
    std::optional<sitemere::Date> endDate() const;
    QString status() const;
    void setStatus(const QString& raw);
    QString notes() const;
    std::optional<QByteArray> routeData() const;
    void setRouteData(const std::optional<QByteArray>& data);
    sitemere::Date created() const;
    sitemere::Date updated() const;
    void setUpdated(sitemere::Date date);

  private:
    explicit CruiseRecord(platform::store::Model object) : Model(std::move(object)) {}
};

} // namespace records

template <>
struct std::hash<records::CruiseRecord> : platform::store::ModelHash {};
