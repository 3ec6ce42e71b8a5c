// The pictures a map draws under its pins: texture, outlines and place labels.
#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform::maps {

// One closed outline of a country or a state, in (longitude, latitude) degrees.
struct MapOutline {
    enum class Kind { country, state };

    Kind kind = Kind::country;
    QPolygonF ring;
};

// A named place to write on the map.
struct MapPlaceLabel {
    QString name;
    double latitude = 0;
    double longitude = 0;
};

// A run of at most a few hundred outline points with its own bounds, so a map
// draws only the parts of a long coastline that it shows.
struct OutlineChunk {
    MapOutline::Kind kind = MapOutline::Kind::country;
    QPolygonF points; // an open polyline; the chunks of a ring join end to start
    QRectF bounds;
};

// Immutable once made, so one set can be shared by every map view and built
// on a worker thread.
class MapLayers {
public:
    // `texture` is an equirectangular picture of the whole world (longitude
    // -180 at its left edge, latitude 90 at its top); a null image leaves the
    // map a plain sea colour. `labels` come most important first. The
    // outlines are kept only as the chunks below.
    MapLayers(QImage texture, std::vector<MapOutline> outlines, std::vector<MapPlaceLabel> labels);

    const QImage& texture() const { return m_texture; }

    // The outlines thinned so that no two kept points are closer than a
    // tolerance, cut into chunks. Level 0 keeps every point; each further
    // level is coarser. A map uses the coarsest level whose tolerance is
    // below a point on screen.
    static constexpr int detailLevels = 5;
    static double detailTolerance(int level); // degrees
    const std::vector<OutlineChunk>& outlineChunks(int level) const { return m_chunks[level]; }
    const std::vector<MapPlaceLabel>& labels() const { return m_labels; }

    // Ground metres covered by one texel along the equator; the map is not
    // drawn closer than the texture can honestly show.
    double metresPerTexel() const;

    // The labels inside a box of degrees as MapProjection::visibleDegrees()
    // gives it (longitudes may run past ±180), most important first, at most
    // `limit` of them.
    std::vector<const MapPlaceLabel*> labelsIn(const QRectF& degrees, int limit) const;

private:
    QImage m_texture;
    std::vector<OutlineChunk> m_chunks[detailLevels];
    std::vector<MapPlaceLabel> m_labels;
    // Label indices by cells of cellDegrees, each cell in importance order, so
    // a close-up map looks only at the names near it.
    static constexpr int cellDegrees = 2;
    static constexpr int cellColumns = 360 / cellDegrees;
    static constexpr int cellRows = 180 / cellDegrees;
    std::vector<std::vector<int>> m_labelCells;
};

} // namespace platform::maps
