#include "platform/maps/MapLayers.h"

#include "platform/maps/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace platform::maps {

namespace {

// A texture of this width is assumed when there is none, so that zoom limits
// do not depend on whether the picture loaded.
constexpr int fallbackTextureWidth = 4096;

constexpr int chunkPoints = 256;

// Drops points closer than `tolerance` to the last one kept; the first and
// last points always stay so that a ring still closes.
QPolygonF thinned(const QPolygonF& ring, double tolerance) {
    if (tolerance <= 0 || ring.size() <= 3)
        return ring;
    QPolygonF kept;
    kept.reserve(ring.size() / 2 + 2);
    kept.append(ring.front());
    const double squared = tolerance * tolerance;
    for (qsizetype i = 1; i + 1 < ring.size(); ++i) {
        const QPointF step = ring[i] - kept.back();
        if (step.x() * step.x() + step.y() * step.y() >= squared)
            kept.append(ring[i]);
    }
    kept.append(ring.back());
    return kept;
}

void appendChunks(std::vector<OutlineChunk>& chunks, MapOutline::Kind kind, const QPolygonF& points) {
    // Closed: the last chunk ends where the ring began.
    const qsizetype count = points.size();
    for (qsizetype start = 0; start < count; start += chunkPoints) {
        const qsizetype end = std::min(start + chunkPoints, count); // exclusive
        // Sized exactly: the chunks of every level stay in memory as long as
        // the map does, and a list grown point by point would hold twice that.
        QPolygonF chunk;
        chunk.reserve(end - start + 1);
        chunk.append(points.constBegin() + start, points.constBegin() + end);
        chunk.append(points[end % count]); // joins the next chunk, or closes the ring
        const QRectF box = chunk.boundingRect();
        chunks.push_back({kind, std::move(chunk), QRectF(box.x(), box.y(), std::max(box.width(), 1e-9),
                                                         std::max(box.height(), 1e-9))});
    }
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

MapLayers::MapLayers(QImage texture, std::vector<MapOutline> outlines, std::vector<MapPlaceLabel> labels)
    : m_labels(std::move(labels)) {
    // Opaque 32-bit pictures are drawn as they come, so that a texture
    // another part of the program holds is shared rather than copied.
    if (!texture.isNull()) {
        const QImage::Format format = texture.format();
        m_texture = format == QImage::Format_RGB32 || format == QImage::Format_RGBX8888
                        ? std::move(texture)
                        : texture.convertToFormat(QImage::Format_RGB32);
    }
    for (MapOutline& outline : outlines) {
        QPolygonF keptAbove; // what the level above kept of this ring
        for (int level = 0; level < detailLevels; ++level) {
            std::vector<OutlineChunk>& chunks = m_chunks[level];
            QPolygonF kept = thinned(outline.ring, detailTolerance(level));
            if (level > 0 && kept == keptAbove) {
                // Nothing more dropped (most rings one level down): the
                // same chunks, sharing their points with the level above.
                const std::vector<OutlineChunk>& above = m_chunks[level - 1];
                const auto count = std::ptrdiff_t((kept.size() + chunkPoints - 1) / chunkPoints);
                chunks.insert(chunks.end(), above.end() - count, above.end());
            } else {
                appendChunks(chunks, outline.kind, kept);
            }
            keptAbove = std::move(kept);
        }
        // Each ring goes as soon as it is cut up, so the points are never held twice over.
        outline.ring = QPolygonF();
    }
    for (std::vector<OutlineChunk>& level : m_chunks)
        level.shrink_to_fit();
    m_labelCells.resize(cellColumns * cellRows);
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) {
        const MapPlaceLabel& label = m_labels[i];
        if (!std::isfinite(label.latitude) || !std::isfinite(label.longitude))
            continue;
        const int column = std::clamp(int(std::floor((normalizedLongitude(label.longitude) + 180) / cellDegrees)), 0,
                                      cellColumns - 1);
        const int row = std::clamp(int(std::floor((label.latitude + 90) / cellDegrees)), 0, cellRows - 1);
        m_labelCells[row * cellColumns + column].push_back(i);
    }
}

double MapLayers::detailTolerance(int level) {
    static constexpr double tolerances[detailLevels] = {0, 0.01, 0.04, 0.16, 0.64};
    return tolerances[std::clamp(level, 0, detailLevels - 1)];
}

double MapLayers::metresPerTexel() const {
    const int width = m_texture.isNull() ? fallbackTextureWidth : m_texture.width();
    return 360.0 * MapProjection::metresPerDegree / width;
}

std::vector<const MapPlaceLabel*> MapLayers::labelsIn(const QRectF& degrees, int limit) const {
    std::vector<const MapPlaceLabel*> found;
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
    if (!wholeWorld && cells <= 400 && !m_labelCells.empty()) {
        std::vector<int> indices;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int wrapped = ((column % cellColumns) + cellColumns) % cellColumns;
                for (const int index : m_labelCells[row * cellColumns + wrapped]) {
                    const MapPlaceLabel& label = m_labels[index];
                    if (label.latitude >= south && label.latitude <= north && longitudeIn(label.longitude, west, east))
                        indices.push_back(index);
                }
            }
        }
        std::sort(indices.begin(), indices.end());
        // A cell counted twice (a box wider than the world's copies) must not repeat names.
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        if (static_cast<int>(indices.size()) > limit)
            indices.resize(limit);
        for (const int index : indices)
            found.push_back(&m_labels[index]);
        return found;
    }

    // Far out, the most important names come first in the list anyway.
    for (const MapPlaceLabel& label : m_labels) {
        if (label.latitude < south || label.latitude > north)
            continue;
        if (!wholeWorld && !longitudeIn(label.longitude, west, east))
            continue;
        found.push_back(&label);
        if (static_cast<int>(found.size()) >= limit)
            break;
    }
    return found;
}

} // namespace platform::maps
