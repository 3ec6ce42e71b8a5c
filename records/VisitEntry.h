// The stored form of one visit to a place.
#pragma once

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include "domain/support/Date.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace records {

// Its place record and its photos are declared in records/PlaceRecords.h.
class PlaceRecord;
class VisitPhoto;

// One visit to a place: dated or not, with a note, a star rating and photos.
class VisitEntry : public platform::store::Model {
  public:
    static inline const QString entityName = QStringLiteral("VisitEntry");

    // A new id, the given date (none: a visit without a date), an empty note,
    // rating 0, created now, no record and no photos; not inserted.
    explicit VisitEntry(std::optional<sitemere::Date> date);
    static std::optional<VisitEntry> from(const platform::store::Model& object);

    QUuid id() const;
    std::optional<sitemere::Date> date() const;
    void setDate(std::optional<sitemere::Date> date);
    QString note() const;
    void setNote(const QString& note);
    // 0 is no rating; 1 to 5 are stars.
    int rating() const;
    void setRating(int rating);
    sitemere::Date created() const;
    void setCreated(sitemere::Date date);

    std::optional<PlaceRecord> record() const;
    // Moves the visit into the record's list at once (none takes it out).
    platform::store::Status setRecord(const std::optional<PlaceRecord>& record);

    std::vector<VisitPhoto> photos() const;
    // Oldest first.
    std::vector<VisitPhoto> sortedPhotos() const;

  private:
    explicit VisitEntry(platform::store::Model object) : Model(std::move(object)) {}
};

} // namespace records

template <>
struct std::hash<records::VisitEntry> : platform::store::ModelHash {};
