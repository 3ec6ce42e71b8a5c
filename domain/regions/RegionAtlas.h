// The built-in country and state outlines and the lookup of the region at a point.
#pragma once

#include "base/Result.h"
#include "domain/regions/GeoRegion.h"
#include "domain/support/Json.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace sitemere {

class RegionLayer;

// Only the outline rings of a region file, without the lookup index an atlas
// builds over them: for drawing. In the order RegionAtlas::countries() and
// states() give their regions' rings.
struct RegionOutlines {
    // (longitude, latitude) in degrees, in single precision: good to about a
    // metre, which is all a drawing needs, and half the memory while a whole
    // file's rings are held.
    using Vertex = std::array<float, 2>;
    using Ring = std::vector<Vertex>;

    std::vector<Ring> countries;
    std::vector<Ring> states;

    // The ring in single precision.
    static Ring narrowed(const GeoRegion::Ring& ring);
};

// The built-in country and state outlines. Immutable once made; copies share
// their regions and index, and lookups may run on any thread.
class RegionAtlas {
  public:
    // A point outside every outline but this close to one still counts for it.
    static constexpr double coastalMarginKm = 12.0;

    // Why a region file gave no atlas.
    struct LoadError {
        json::DecodeError decoding;

        QString describe() const { return decoding.describe(); }
        bool operator==(const LoadError& other) const {
            return decoding.path == other.decoding.path && decoding.message == other.decoding.message;
        }
    };

    RegionAtlas();
    // Splits the regions by kind, keeping their order.
    RegionAtlas(QString version, std::vector<GeoRegion> regions);

    // The bytes of the region file: {"v": version, "s": scale, "r": [rows]}.
    // A malformed file, a scale of 0, a fraction or an out-of-range number in
    // an outline fail the whole file.
    static base::Result<RegionAtlas, LoadError> fromData(const QByteArray& bytes);
    // The rings alone of the file fromData reads, or the same error.
    // `idle`, when given, is told of each span of `bytes` that is not being
    // read for now (it may be read again later), so that a caller holding
    // the file mapped can let those pages go.
    using IdleSpan = std::function<void(qsizetype begin, qsizetype end)>;
    static base::Result<RegionOutlines, LoadError> outlinesFromData(const QByteArray& bytes, const IdleSpan& idle = {});

    const QString& version() const { return m_version; }
    const std::vector<GeoRegion>& countries() const;
    const std::vector<GeoRegion>& states() const;

    // The first region (in file order) whose outline holds the point, else the
    // one with the nearest outline within the coastal margin, else null. The
    // pointer stays valid as long as any copy of this atlas lives.
    const GeoRegion* country(const GeoPoint& point) const;
    const GeoRegion* state(const GeoPoint& point) const;

    bool operator==(const RegionAtlas& other) const;

  private:
    QString m_version;
    std::shared_ptr<const RegionLayer> m_countries;
    std::shared_ptr<const RegionLayer> m_states;
};

} // namespace sitemere
