// The catalog of every built-in place, its collections and its search.
#pragma once

#include "base/Result.h"
#include "domain/geo/Continent.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/CatalogError.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"
#include "domain/support/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace sitemere {

class VisitLog;            // domain/progress/VisitLog.h
class PlaceSearchIndex;    // domain/places/PlaceSearchIndex.h
struct CollectionProgress; // domain/progress/CollectionProgress.h

// The catalog of every built-in place: the place file's places in file order,
// an index from id to position and the members of every collection. Immutable
// once built; copies share their data and any thread may read it.
class PlaceCatalog {
  public:
    // The place file as a JSON document: {"format", "version", "built",
    // "places"}, all four required.
    struct File {
        qint64 format = 1;
        QString version{};
        QString built{};
        std::vector<Place> places{};

        QJsonObject toJson() const;
        // Throws json::DecodeFailure; the format number is not checked here.
        static File fromJson(const QJsonValue& value);
    };

    // Why a place file gave no catalog: not JSON or not the file's shape (the
    // path says where, e.g. "places[12].k"), or a format other than 1.
    struct LoadError {
        std::variant<json::DecodeError, CatalogError> reason;

        const json::DecodeError* decodeError() const { return std::get_if<json::DecodeError>(&reason); }
        const CatalogError* catalogError() const { return std::get_if<CatalogError>(&reason); }
        QString describe() const;
    };

    // One team of a league with the venue it plays at.
    struct TeamPlace {
        QString team{};
        Place place{};
    };

    // The nearest place still to visit and its distance.
    struct NearestPlace {
        Place place{};
        double km = 0;
    };

    // An empty catalog with empty version and build stamp.
    PlaceCatalog();
    PlaceCatalog(std::vector<Place> places, QString version, QString built);

    // Builds the catalog from the bytes of a place file. One bad place fails
    // the whole file; no partial catalog is made. The whole file is decoded
    // before its format number is checked, as the port file is. Never throws.
    static base::Result<PlaceCatalog, LoadError> fromData(const QByteArray& data);

    const QString& version() const;
    const QString& built() const;
    const std::vector<Place>& places() const;
    // The same list as a handle of its own, shared rather than copied: it
    // keeps the catalog's data alive as long as it is held.
    std::shared_ptr<const std::vector<Place>> sharedPlaces() const;

    // The place with that id (the last one when an id repeats), or nullptr.
    // The pointer lives as long as any copy of this catalog.
    const Place* place(const QString& id) const;
    const Place* operator[](const QString& id) const { return place(id); }

    // Members of a collection in catalog order; nothing for a collection
    // without members. Leagues, sports and all stadiums hold venues only.
    int count(const CollectionID& collection) const;
    std::vector<Place> places(const CollectionID& collection) const;
    std::vector<QString> ids(const CollectionID& collection) const;
    // One entry per tenant of the league at each of its venues, sorted by team
    // name as the desktop's file browser sorts ("Team 9" before "Team 10").
    std::vector<TeamPlace> teams(League league) const;
    // The checklists that contain the place (CollectionID::collections).
    std::vector<CollectionID> collections(const Place& place) const;

    // Places whose name, area or a team name contains the query (trimmed of
    // spaces and tabs, case and accents folded): those whose name begins with
    // it first, then the others, each group in candidate order, at most
    // `limit` places. An empty query or a limit of 0 or less gives nothing.
    std::vector<Place> search(const QString& query, int limit) const;
    // The same over the given candidates, in their order.
    std::vector<Place> search(const QString& query, const std::vector<Place>& candidates, int limit) const;
    // Makes what the first search(query, limit) would make, so that it does
    // not wait for it; any thread may call it, and it is made only once.
    void prepareSearch() const;

    // Progress and the places still to visit, as the visit log sees them.
    // Log ids that the catalog does not know are skipped.
    CollectionProgress progress(const CollectionID& collection, const VisitLog& log) const;
    // The distinct non-empty country codes of visited places, as stored.
    QSet<QString> visitedCountries(const VisitLog& log) const;
    // The continents of those codes, upper-cased; codes without one are skipped.
    QSet<Continent> visitedContinents(const VisitLog& log) const;
    // The unvisited member nearest to `from` (the first in catalog order on a
    // tie), or nothing when every member is visited. Places whose distance is
    // not a number (a non-finite point or coordinate) are never chosen, so a
    // NaN or infinite `from` gives nothing.
    std::optional<NearestPlace> nearestUnvisited(const CollectionID& collection, const GeoPoint& from,
                                                 const VisitLog& log) const;

  private:
    struct Data;
    const std::vector<int>* memberPositions(const CollectionID& collection) const;
    const PlaceSearchIndex& searchIndex() const;

    std::shared_ptr<const Data> m_data;
};

} // namespace sitemere
