#include "platform/maps/MapLayers.h"

#include "platform/maps/MapProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace platform::maps {

namespace {

// A texture of this width is assumed when there is none, so that zoom limits
// do not depend on whether the picture loaded.
constexpr int fallbackTextureWidth = 4096;

constexpr int chunkPoints = 256;

// The indices of the points kept when those closer than `tolerance` to the
// last one kept are dropped; the first and last points always stay so that a
// ring still closes.
std::vector<std::uint32_t> thinned(const QPolygonF& ring, double tolerance) {
    std::vector<std::uint32_t> kept;
    if (tolerance <= 0 || ring.size() <= 3) {
        kept.resize(std::size_t(ring.size()));
        for (std::size_t i = 0; i < kept.size(); ++i)
            kept[i] = std::uint32_t(i);
        return kept;
    }
    kept.reserve(std::size_t(ring.size()) / 2 + 2);
    kept.push_back(0);
    const double squared = tolerance * tolerance;
    for (qsizetype i = 1; i + 1 < ring.size(); ++i) {
        const QPointF step = ring[i] - ring[kept.back()];
        if (step.x() * step.x() + step.y() * step.y() >= squared)
            kept.push_back(std::uint32_t(i));
    }
    kept.push_back(std::uint32_t(ring.size() - 1));
    return kept;
}

// Where addChunks put a ring's point `index`, from the ring's first chunk on:
// each chunk also repeats the next one's first point.
std::uint32_t finestPosition(std::uint32_t index) {
    return index / chunkPoints * (chunkPoints + 1) + index % chunkPoints;
}

bool longitudeIn(double longitude, double west, double east) {
    for (const double shift : {0.0, 360.0, -360.0}) {
        const double shifted = longitude + shift;
        if (shifted >= west && shifted <= east)
            return true;
    }
    return false;
}

} // namespace

MapLayers::MapLayers(QImage texture, std::vector<MapOutline> outlines, std::vector<MapPlaceLabel> labels) {
    for (MapOutline& outline : outlines) {
        addOutline(outline.kind, outline.ring);
        // Each ring goes as soon as it is cut up, so the points are never held twice over.
        outline.ring = QPolygonF();
    }
    qsizetype characters = 0;
    for (const MapPlaceLabel& label : labels)
        characters += label.name.size();
    m_labelText.reserve(characters);
    m_labelStart.reserve(labels.size() + 1);
    m_labelCoordinates.reserve(labels.size());
    for (const MapPlaceLabel& label : labels) {
        m_labelStart.push_back(std::uint32_t(m_labelText.size()));
        m_labelText.append(label.name);
        m_labelCoordinates.push_back({label.latitude, label.longitude});
    }
    finish(std::move(texture));
}

void MapLayers::addOutline(MapOutline::Kind kind, const QPolygonF& ring) {
    if (ring.size() < 2)
        return;
    // Level 0 holds every point; the coarser levels name the ones they keep.
    const auto finestFirst = std::uint32_t(m_points.size());
    addChunks(m_chunks[0], kind, ring);
    std::vector<std::uint32_t> keptAbove = thinned(ring, 0); // what the level above kept of this ring
    for (int level = 1; level < detailLevels; ++level) {
        std::vector<OutlineChunk>& chunks = m_chunks[level];
        std::vector<std::uint32_t> kept = thinned(ring, detailTolerance(level));
        if (kept == keptAbove) {
            // Nothing more dropped (most rings one level down): the same
            // chunks, sharing their points with the level above.
            const std::vector<OutlineChunk>& above = m_chunks[level - 1];
            const auto count = std::ptrdiff_t((kept.size() + chunkPoints - 1) / chunkPoints);
            chunks.insert(chunks.end(), above.end() - count, above.end());
        } else {
            addIndexedChunks(chunks, kind, kept, finestFirst);
        }
        keptAbove = std::move(kept);
    }
}

void MapLayers::addIndexedChunks(std::vector<OutlineChunk>& chunks, MapOutline::Kind kind,
                                 const std::vector<std::uint32_t>& kept, std::uint32_t finestFirst) {
    // Cut as addChunks cuts, the last chunk closing the ring.
    const auto count = qsizetype(kept.size());
    for (qsizetype start = 0; start < count; start += chunkPoints) {
        const qsizetype end = std::min(start + chunkPoints, count); // exclusive
        OutlineChunk chunk;
        chunk.kind = kind;
        chunk.indexed = true;
        chunk.first = std::uint32_t(m_pointIndices.size());
        chunk.count = std::uint16_t(end - start + 1);
        chunk.west = chunk.south = std::numeric_limits<float>::infinity();
        chunk.east = chunk.north = -std::numeric_limits<float>::infinity();
        std::array<std::uint32_t, chunkPoints + 1> places{};
        for (qsizetype i = start; i <= end; ++i) {
            const std::uint32_t at = finestFirst + finestPosition(kept[std::size_t(i % count)]);
            places[std::size_t(i - start)] = at;
            const OutlinePoint& point = m_points.at(at);
            chunk.west = std::min(chunk.west, point.x);
            chunk.east = std::max(chunk.east, point.x);
            chunk.south = std::min(chunk.south, point.y);
            chunk.north = std::max(chunk.north, point.y);
        }
        const auto used = std::span(places).first(chunk.count);
        const auto [lowest, highest] = std::minmax_element(used.begin(), used.end());
        chunk.narrow = *highest - *lowest <= std::numeric_limits<std::uint16_t>::max();
        if (chunk.narrow) {
            chunk.base = *lowest;
            chunk.first = std::uint32_t(m_pointOffsets.size());
            for (const std::uint32_t at : used)
                m_pointOffsets.append(std::uint16_t(at - chunk.base));
        } else {
            for (const std::uint32_t at : used)
                m_pointIndices.append(at);
        }
        chunks.push_back(chunk);
    }
}

void MapLayers::addChunks(std::vector<OutlineChunk>& chunks, MapOutline::Kind kind, const QPolygonF& points) {
    // Closed: the last chunk ends where the ring began.
    const qsizetype count = points.size();
    for (qsizetype start = 0; start < count; start += chunkPoints) {
        const qsizetype end = std::min(start + chunkPoints, count); // exclusive
        OutlineChunk chunk;
        chunk.kind = kind;
        chunk.first = std::uint32_t(m_points.size());
        chunk.count = std::uint16_t(end - start + 1);
        chunk.west = chunk.south = std::numeric_limits<float>::infinity();
        chunk.east = chunk.north = -std::numeric_limits<float>::infinity();
        for (qsizetype i = start; i <= end; ++i) {
            // The point after the last joins the next chunk, or closes the ring.
            const QPointF& from = points[i % count];
            const OutlinePoint point{float(from.x()), float(from.y())};
            m_points.append(point);
            chunk.west = std::min(chunk.west, point.x);
            chunk.east = std::max(chunk.east, point.x);
            chunk.south = std::min(chunk.south, point.y);
            chunk.north = std::max(chunk.north, point.y);
        }
        chunks.push_back(chunk);
    }
}

void MapLayers::finish(QImage texture) {
    // Opaque pictures of 32 or 24 bits are drawn as they come, so that a
    // texture another part of the program holds is shared rather than copied.
    if (!texture.isNull()) {
        const QImage::Format format = texture.format();
        m_texture =
            format == QImage::Format_RGB32 || format == QImage::Format_RGBX8888 || format == QImage::Format_RGB888
                ? std::move(texture)
                : texture.convertToFormat(QImage::Format_RGB32);
    }
    // The layers stay as long as the program runs: no spare room. The
    // points are left as they are: their spare room at the end was never
    // written, so it takes no memory, and squeezing them would copy them
    // all, briefly holding them twice.
    for (std::vector<OutlineChunk>& level : m_chunks)
        level.shrink_to_fit();
    m_water.shrink_to_fit();
    m_labelText.squeeze();
    m_labelStart.push_back(std::uint32_t(m_labelText.size()));
    m_labelStart.shrink_to_fit();
    m_labelCoordinates.shrink_to_fit();

    // Counted first, then filled: one array for all the cells.
    constexpr int cellCount = cellColumns * cellRows;
    std::vector<int> cellOf(labelCount(), -1);
    m_cellStart.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < cellOf.size(); ++i) {
        const Coordinates label = coordinates(i);
        if (!std::isfinite(label.latitude) || !std::isfinite(label.longitude))
            continue;
        const int column =
            std::clamp(int(std::floor((normalizedLongitude(label.longitude) + 180) / cellDegrees)), 0, cellColumns - 1);
        const int row = std::clamp(int(std::floor((label.latitude + 90) / cellDegrees)), 0, cellRows - 1);
        cellOf[i] = row * cellColumns + column;
        ++m_cellStart[std::size_t(cellOf[i]) + 1];
    }
    for (int cell = 0; cell < cellCount; ++cell)
        m_cellStart[std::size_t(cell) + 1] += m_cellStart[std::size_t(cell)];
    m_cellLabels.resize(m_cellStart.back());
    std::vector<std::uint32_t> filled(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t i = 0; i < cellOf.size(); ++i) {
        if (cellOf[i] >= 0)
            m_cellLabels[filled[std::size_t(cellOf[i])]++] = std::uint32_t(i);
    }
}

std::size_t MapLayers::labelCount() const {
    return m_labelSource ? m_labelSource->labelCount() : m_labelCoordinates.size();
}

MapLabel MapLayers::label(std::size_t index) const {
    if (m_labelSource)
        return {m_labelSource->labelName(index), m_labelSource->labelLatitude(index),
                m_labelSource->labelLongitude(index)};
    const qsizetype start = m_labelStart[index];
    const qsizetype end = m_labelStart[index + 1];
    const Coordinates& at = m_labelCoordinates[index];
    return {QStringView(m_labelText).sliced(start, end - start), at.latitude, at.longitude};
}

void MapLayers::Builder::addWater(QPolygonF ring) {
    if (ring.size() < 3)
        return;
    const QRectF bounds = ring.boundingRect();
    m_layers.m_water.push_back({std::move(ring), bounds});
}

void MapLayers::Builder::addLabel(QStringView name, double latitude, double longitude) {
    Q_ASSERT(!m_layers.m_labelSource);
    m_layers.m_labelStart.push_back(std::uint32_t(m_layers.m_labelText.size()));
    m_layers.m_labelText.append(name);
    m_layers.m_labelCoordinates.push_back({latitude, longitude});
}

void MapLayers::Builder::shareLabels(std::shared_ptr<const MapLabelSource> source) {
    Q_ASSERT(m_layers.m_labelCoordinates.empty());
    m_layers.m_labelSource = std::move(source);
}

MapLayers MapLayers::Builder::finish(QImage texture) && {
    m_layers.finish(std::move(texture));
    return std::move(m_layers);
}

double MapLayers::detailTolerance(int level) {
    static constexpr double tolerances[detailLevels] = {0, 0.01, 0.04, 0.16, 0.64};
    return tolerances[std::clamp(level, 0, detailLevels - 1)];
}

double MapLayers::metresPerTexel() const {
    const int width = m_texture.isNull() ? fallbackTextureWidth : m_texture.width();
    return 360.0 * MapProjection::metresPerDegree / width;
}

std::vector<MapLabel> MapLayers::labelsIn(const QRectF& degrees, int limit) const {
    std::vector<MapLabel> found;
    if (limit <= 0)
        return found;
    const double west = degrees.left(), east = degrees.right();
    const double south = degrees.top(), north = degrees.bottom();
    const bool wholeWorld = east - west >= 360.0;

    // Close up, the cells under the box hold every candidate.
    const int firstRow = std::clamp(int(std::floor((south + 90) / cellDegrees)), 0, cellRows - 1);
    const int lastRow = std::clamp(int(std::floor((north + 90) / cellDegrees)), 0, cellRows - 1);
    const int firstColumn = int(std::floor((west + 180) / cellDegrees));
    const int lastColumn = int(std::floor((east + 180) / cellDegrees));
    const long cells = long(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    if (!wholeWorld && cells <= 400 && !m_cellStart.empty()) {
        std::vector<std::uint32_t> indices;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int wrapped = ((column % cellColumns) + cellColumns) % cellColumns;
                const std::size_t cell = std::size_t(row * cellColumns + wrapped);
                for (std::uint32_t at = m_cellStart[cell]; at < m_cellStart[cell + 1]; ++at) {
                    const std::uint32_t index = m_cellLabels[at];
                    const Coordinates label = coordinates(index);
                    if (label.latitude >= south && label.latitude <= north && longitudeIn(label.longitude, west, east))
                        indices.push_back(index);
                }
            }
        }
        std::sort(indices.begin(), indices.end());
        // A cell counted twice (a box wider than the world's copies) must not repeat names.
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        if (static_cast<int>(indices.size()) > limit)
            indices.resize(std::size_t(limit));
        found.reserve(indices.size());
        for (const std::uint32_t index : indices)
            found.push_back(label(index));
        return found;
    }

    // Far out, the most important names come first in the list anyway.
    const std::size_t count = labelCount();
    for (std::size_t index = 0; index < count; ++index) {
        const Coordinates label = coordinates(index);
        if (label.latitude < south || label.latitude > north)
            continue;
        if (!wholeWorld && !longitudeIn(label.longitude, west, east))
            continue;
        found.push_back(this->label(index));
        if (static_cast<int>(found.size()) >= limit)
            break;
    }
    return found;
}

} // namespace platform::maps
