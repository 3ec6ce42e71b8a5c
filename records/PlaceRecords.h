// The stored forms of a place the user marked and the photos of its visits.
#pragma once

#include "records/VisitEntry.h"

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include "domain/progress/VisitLog.h"
#include "domain/support/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace records {

class VisitPhoto;

// One catalog place the user marked visited or wanted, with its visits.
// Several records may name the same place; the app model folds them.
// Records are handles: copies refer to the same stored object.
class PlaceRecord : public platform::store::Model {
  public:
    static inline const QString entityName = QStringLiteral("PlaceRecord");

    // Want-to-go off, no date, created now, no visits; not inserted.
    explicit PlaceRecord(const QString& placeID);
    // The record behind a stored object of this kind.
    static std::optional<PlaceRecord> from(const platform::store::Model& object);
    // Oldest first, the order the app model reads them in.
    static platform::store::SortDescriptor byCreated() { return {QStringLiteral("created"), true}; }

    QString placeID() const;
    void setPlaceID(const QString& placeID);
    bool wantToGo() const;
    void setWantToGo(bool wantToGo);
    std::optional<sitemere::Date> wantSince() const;
    void setWantSince(std::optional<sitemere::Date> date);
    sitemere::Date created() const;
    void setCreated(sitemere::Date date);

    // In stored order. A visit joins by VisitEntry::setRecord.
    std::vector<VisitEntry> visits() const;
    // Dated visits, latest first, then undated ones, latest logged first.
    std::vector<VisitEntry> sortedVisits() const;
    sitemere::VisitSummary summary() const;

  private:
    explicit PlaceRecord(platform::store::Model object) : Model(std::move(object)) {}
};

// One photo of a visit: the encoded image, read from the store only when
// asked for, and its small preview.
class VisitPhoto : public platform::store::Model {
  public:
    static inline const QString entityName = QStringLiteral("VisitPhoto");

    // A new id, the two byte values, created now, no visit; not inserted.
    VisitPhoto(std::optional<QByteArray> imageData, std::optional<QByteArray> thumbnail);
    static std::optional<VisitPhoto> from(const platform::store::Model& object);

    QUuid id() const;
    std::optional<QByteArray> imageData() const;
    void setImageData(const std::optional<QByteArray>& data);
    std::optional<QByteArray> thumbnail() const;
    void setThumbnail(const std::optional<QByteArray>& data);
    sitemere::Date created() const;
    void setCreated(sitemere::Date date);

    std::optional<VisitEntry> visit() const;
    platform::store::Status setVisit(const std::optional<VisitEntry>& visit);

  private:
    explicit VisitPhoto(platform::store::Model object) : Model(std::move(object)) {}
};

} // namespace records

template <>
struct std::hash<records::PlaceRecord> : platform::store::ModelHash {};
template <>
struct std::hash<records::VisitPhoto> : platform::store::ModelHash {};
