// The pictures a map draws under its pins: texture, outlines and place labels.
#pragma once

#include "platform/maps/MapLabelSource.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <memory>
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

// A label as the layers keep it: its name is a view into their own text.
struct MapLabel {
    QStringView name;
    double latitude = 0;
    double longitude = 0;
};

// One point of a kept outline, in (longitude, latitude) degrees. Single
// precision is good to about a metre, far finer than a texel of the texture,
// and halves what the outlines hold for as long as the program runs.
struct OutlinePoint {
    float x = 0; // longitude
    float y = 0; // latitude

    QPointF toPointF() const { return {double(x), double(y)}; }
    bool operator==(const OutlinePoint&) const = default;
};
} // namespace platform::maps

Q_DECLARE_TYPEINFO(platform::maps::OutlinePoint, Q_PRIMITIVE_TYPE);

namespace platform::maps {

// A run of at most a few hundred outline points with its own bounds, so a map
// draws only the parts of a long coastline that it shows. The points live in
// the layers' one array (MapLayers::points).
struct OutlineChunk {
    float west = 0, south = 0, east = 0, north = 0; // bounds in degrees
    std::uint32_t first = 0;                        // into the points, or their indices when `indexed`
    std::uint16_t count = 0;
    // A coarser level's chunk names the finest level's points it keeps
    // rather than holding copies of them: by 16-bit steps from `base` when
    // they lie that close together (`narrow`), else by their full places.
    bool indexed = false;
    bool narrow = false;
    MapOutline::Kind kind = MapOutline::Kind::country;
    std::uint32_t base = 0;

    bool sharesPointsWith(const OutlineChunk& other) const {
        return first == other.first && count == other.count && indexed == other.indexed && narrow == other.narrow;
    }

    // Never empty: a chunk along one line of latitude still meets a view.
    QRectF bounds() const {
        return QRectF(west, south, std::max(double(east) - west, 1e-9), std::max(double(north) - south, 1e-9));
    }
};

// The points of one outline chunk, read where the layers keep them.
class ChunkPoints {
  public:
    class Iterator {
      public:
        Iterator(const ChunkPoints* points, qsizetype index) : m_points(points), m_index(index) {}
        OutlinePoint operator*() const { return (*m_points)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

      private:
        const ChunkPoints* m_points;
        qsizetype m_index;
    };

    ChunkPoints(const OutlinePoint* points, const std::uint32_t* indices, const std::uint16_t* offsets, qsizetype count)
        : m_points(points), m_indices(indices), m_offsets(offsets), m_count(count) {}

    qsizetype size() const { return m_count; }
    OutlinePoint operator[](qsizetype i) const {
        return m_offsets ? m_points[m_offsets[i]] : m_indices ? m_points[m_indices[i]] : m_points[i];
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, m_count); }

  private:
    const OutlinePoint* m_points;   // the first point, or the one offsets count from
    const std::uint32_t* m_indices; // null unless indexed by full places
    const std::uint16_t* m_offsets; // null unless indexed by steps
    qsizetype m_count;
};

// Immutable once made, so one set can be shared by every map view and built
// on a worker thread.
class MapLayers {
  public:
    class Builder;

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
    // A chunk's points: an open polyline; the chunks of a ring join end to start.
    ChunkPoints points(const OutlineChunk& chunk) const {
        if (!chunk.indexed)
            return ChunkPoints(m_points.constData() + chunk.first, nullptr, nullptr, chunk.count);
        if (chunk.narrow)
            return ChunkPoints(m_points.constData() + chunk.base, nullptr, m_pointOffsets.constData() + chunk.first,
                               chunk.count);
        return ChunkPoints(m_points.constData(), m_pointIndices.constData() + chunk.first, nullptr, chunk.count);
    }
    // Large lakes, each ring in (longitude, latitude) degrees, open; filled
    // together by the even-odd rule so that islands stay land.
    struct WaterRing {
        QPolygonF ring;
        QRectF bounds;
    };
    const std::vector<WaterRing>& water() const { return m_water; }

    std::size_t labelCount() const;
    MapLabel label(std::size_t index) const;

    // Ground metres covered by one texel along the equator; the map is not
    // drawn closer than the texture can honestly show.
    double metresPerTexel() const;

    // The labels inside a box of degrees as MapProjection::visibleDegrees()
    // gives it (longitudes may run past ±180), most important first, at most
    // `limit` of them. Their names stay valid as long as these layers.
    std::vector<MapLabel> labelsIn(const QRectF& degrees, int limit) const;

  private:
    MapLayers() = default;

    struct Coordinates {
        double latitude = 0;
        double longitude = 0;
    };

    Coordinates coordinates(std::size_t index) const {
        return m_labelSource ? Coordinates{m_labelSource->labelLatitude(index), m_labelSource->labelLongitude(index)}
                             : m_labelCoordinates[index];
    }
    void addOutline(MapOutline::Kind kind, const QPolygonF& ring);
    void addChunks(std::vector<OutlineChunk>& chunks, MapOutline::Kind kind, const QPolygonF& points);
    // Chunks of the ring's points at `kept` (ring indices), naming the
    // points its finest chunks, from `finestFirst` on, already hold.
    void addIndexedChunks(std::vector<OutlineChunk>& chunks, MapOutline::Kind kind,
                          const std::vector<std::uint32_t>& kept, std::uint32_t finestFirst);
    void finish(QImage texture);

    QImage m_texture;
    std::vector<WaterRing> m_water;
    // A list rather than a vector: it grows in place, so the array is never
    // held twice while it is filled.
    QList<OutlinePoint> m_points;
    // The finest level's points that coarser levels keep, by their place in
    // m_points or, for most chunks, by steps from the chunk's base: a
    // quarter to a half of the memory of copies.
    QList<std::uint32_t> m_pointIndices;
    QList<std::uint16_t> m_pointOffsets;
    std::vector<OutlineChunk> m_chunks[detailLevels];
    // Every name one after the other, so that a hundred thousand names take
    // no allocation each.
    QString m_labelText;
    std::vector<std::uint32_t> m_labelStart; // per label into m_labelText, plus the end
    std::vector<Coordinates> m_labelCoordinates;
    // Labels read where another part of the program keeps them, in place of
    // the three members above.
    std::shared_ptr<const MapLabelSource> m_labelSource;
    // Label indices by cells of cellDegrees, each cell in importance order, so
    // a close-up map looks only at the names near it.
    static constexpr int cellDegrees = 2;
    static constexpr int cellColumns = 360 / cellDegrees;
    static constexpr int cellRows = 180 / cellDegrees;
    std::vector<std::uint32_t> m_cellStart; // per cell into m_cellLabels, plus the end
    std::vector<std::uint32_t> m_cellLabels;
};

// Makes layers one outline and one label at a time, so that a caller never
// holds all of them in a second form while the layers are made.
class MapLayers::Builder {
  public:
    // Cut into chunks at once; `ring` may be reused for the next outline.
    void addOutline(MapOutline::Kind kind, const QPolygonF& ring) { m_layers.addOutline(kind, ring); }
    void addWater(QPolygonF ring);
    // Most important first.
    void addLabel(QStringView name, double latitude, double longitude);
    // Every label read from `source` where it is kept, in place of labels
    // added one by one: a hundred thousand names are not held twice.
    void shareLabels(std::shared_ptr<const MapLabelSource> source);
    MapLayers finish(QImage texture) &&;

  private:
    MapLayers m_layers;
};

} // namespace platform::maps
