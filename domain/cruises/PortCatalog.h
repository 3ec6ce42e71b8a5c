// The built-in catalog of cruise ports and its search.
#pragma once

#include "base/Result.h"
#include "domain/cruises/CruisePort.h"
#include "domain/places/CatalogError.h"
#include "domain/support/Json.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace sitemere {

// The built-in catalog of cruise ports. Immutable once made.
class PortCatalog {
  public:
    static constexpr qint64 supportedFormat = 1;

    // The top-level object of the port file.
    struct File {
        qint64 format = supportedFormat;
        QString version;
        std::vector<QString> regions;
        std::vector<CruisePort> ports;

        QJsonObject toJson() const;
        // Throws json::DecodeFailure naming where, e.g. "ports[12].latitude".
        static File fromJson(const QJsonValue& value);

        bool operator==(const File&) const = default;
    };

    // Why a port file gave no catalog: not JSON or not the file's shape (the
    // path says where, e.g. "ports[12].latitude"), or a format other than 1.
    struct LoadError {
        std::variant<json::DecodeError, CatalogError> reason;

        const json::DecodeError* decodeError() const { return std::get_if<json::DecodeError>(&reason); }
        const CatalogError* catalogError() const { return std::get_if<CatalogError>(&reason); }
        QString describe() const;
    };

    PortCatalog() = default;
    // Without a region list the regions are taken from the ports, first seen
    // first; a given list (even an empty one) is kept as it is.
    PortCatalog(std::vector<CruisePort> ports, std::optional<std::vector<QString>> regions, QString version);

    // The bytes of the port file. One bad port fails the whole file.
    static base::Result<PortCatalog, LoadError> fromData(const QByteArray& bytes);

    const QString& version() const { return m_version; }
    const std::vector<QString>& regions() const { return m_regions; }
    const std::vector<CruisePort>& ports() const { return m_ports; }

    // Lookup by id; of two ports with one id the later wins.
    std::optional<CruisePort> port(const QString& id) const;
    bool contains(const QString& id) const { return m_index.contains(id); }

    // The ports of one region (exact name), by name in the file browser's order.
    std::vector<CruisePort> portsIn(const QString& region) const;

    // Ports whose name starts with the query, or has a word starting with it,
    // come first; then those whose name or region contains it or whose country
    // is it. `extra` (the user's own ports) go before the catalog's in each
    // group. At most `limit` results; a negative limit gives none.
    std::vector<CruisePort> search(const QString& query, const std::vector<CruisePort>& extra, int limit) const;

    // The closest catalog port at most `withinKm` away; ties go to the earlier.
    std::optional<CruisePort> nearest(const GeoPoint& point, double withinKm) const;

    bool operator==(const PortCatalog&) const = default;

  private:
    QString m_version;
    std::vector<QString> m_regions;
    std::vector<CruisePort> m_ports;
    QHash<QString, qsizetype> m_index;
};

} // namespace sitemere
