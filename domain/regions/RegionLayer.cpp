#include "domain/regions/RegionLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitemere {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

// The grid never has more cells than this along one side, and coarsens until
// the region lists stay within a fixed multiple of the region count.
constexpr int maxCellsPerSide = 512;
constexpr std::int64_t minGridEntryBudget = 1 << 20;
constexpr std::int64_t gridEntriesPerRegion = 64;

// Rings with fewer vertices are walked whole; banding them would not pay.
constexpr std::size_t minIndexedRingSize = 32;
constexpr std::size_t verticesPerBand = 4;
constexpr std::uint32_t maxBandsPerRing = 1 << 16;
constexpr std::int64_t bandEntriesPerEdge = 8;

// floor(cell) clamped to [0, count - 1]; NaN gives 0. Cell and band numbers
// below are monotonic in the coordinate (subtraction, scaling by a positive
// factor and floor all are), so a box [lo, hi] that holds v always has
// index(lo) <= index(v) <= index(hi): the index never misses a region or edge.
int clampedFloor(double cell, int count) {
    cell = std::floor(cell);
    if (!(cell >= 0))
        return 0;
    if (cell >= count - 1)
        return count - 1;
    return static_cast<int>(cell);
}

int cellIndex(double value, double origin, double size, int count) {
    return clampedFloor((value - origin) / size, count);
}

bool isEmpty(const GeoRegion::Box& box) { return !(box[0] <= box[2] && box[1] <= box[3]); }

} // namespace

int RegionLayer::Grid::column(double x) const { return cellIndex(x, originX, cellWidth, columns); }
int RegionLayer::Grid::row(double y) const { return cellIndex(y, originY, cellHeight, rows); }

std::uint32_t RegionLayer::RingBands::band(double y) const {
    return static_cast<std::uint32_t>(clampedFloor((y - minY) * scale, static_cast<int>(bandCount)));
}

RegionLayer::RegionLayer(std::vector<GeoRegion> regions) : m_regions(std::move(regions)) {
    buildGrid();
    buildRingBands();
}

void RegionLayer::buildGrid() {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const GeoRegion& region : m_regions) {
        if (isEmpty(region.bounds))
            continue;
        for (int axis = 0; axis < 2; ++axis) {
            double& low = axis == 0 ? minX : minY;
            double& high = axis == 0 ? maxX : maxY;
            for (const double value : {region.bounds[axis], region.bounds[axis + 2]}) {
                if (!std::isfinite(value))
                    continue;
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }

    Grid& grid = m_grid;
    const auto fitAxis = [](double low, double high, double& origin, double& size, int& count) {
        const double extent = high - low;
        if (!std::isfinite(extent) || extent <= 0) {
            origin = std::isfinite(low) ? low : 0;
            size = 1;
            count = 1;
            return;
        }
        origin = low;
        size = std::max(1.0, extent / maxCellsPerSide);
        count = std::clamp(static_cast<int>(std::ceil(extent / size)), 1, maxCellsPerSide + 1);
    };
    fitAxis(minX, maxX, grid.originX, grid.cellWidth, grid.columns);
    fitAxis(minY, maxY, grid.originY, grid.cellHeight, grid.rows);

    // Coarsen while regions spanning many cells would make the lists too long.
    const std::int64_t budget = std::max(minGridEntryBudget, gridEntriesPerRegion * std::int64_t(m_regions.size()));
    for (;;) {
        std::int64_t entries = 0;
        for (const GeoRegion& region : m_regions) {
            if (isEmpty(region.bounds))
                continue;
            entries += std::int64_t(grid.column(region.bounds[2]) - grid.column(region.bounds[0]) + 1) *
                       (grid.row(region.bounds[3]) - grid.row(region.bounds[1]) + 1);
        }
        if (entries <= budget || (grid.columns == 1 && grid.rows == 1))
            break;
        grid.cellWidth *= 2;
        grid.cellHeight *= 2;
        grid.columns = std::max(1, (grid.columns + 1) / 2);
        grid.rows = std::max(1, (grid.rows + 1) / 2);
    }

    // Two passes: count per cell, then fill in list order.
    const std::size_t cellCount = std::size_t(grid.columns) * grid.rows;
    std::vector<std::uint32_t> counts(cellCount + 1, 0);
    const auto forEachCell = [&](const GeoRegion& region, auto&& visit) {
        const int c0 = grid.column(region.bounds[0]), c1 = grid.column(region.bounds[2]);
        const int r0 = grid.row(region.bounds[1]), r1 = grid.row(region.bounds[3]);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                visit(std::size_t(r) * grid.columns + c);
    };
    for (const GeoRegion& region : m_regions) {
        if (!isEmpty(region.bounds))
            forEachCell(region, [&](std::size_t cell) { ++counts[cell + 1]; });
    }
    for (std::size_t i = 1; i <= cellCount; ++i)
        counts[i] += counts[i - 1];
    grid.cellStart = counts;
    grid.cellRegions.resize(counts[cellCount]);
    for (std::size_t index = 0; index < m_regions.size(); ++index) {
        if (!isEmpty(m_regions[index].bounds))
            forEachCell(m_regions[index], [&](std::size_t cell) {
                grid.cellRegions[counts[cell]++] = static_cast<std::uint32_t>(index);
            });
    }
}

void RegionLayer::buildRingBands() {
    m_firstRingOfRegion.reserve(m_regions.size());
    m_bandStart.push_back(0);
    for (const GeoRegion& region : m_regions) {
        m_firstRingOfRegion.push_back(static_cast<std::uint32_t>(m_rings.size()));
        for (std::size_t k = 0; k < region.rings.size(); ++k) {
            const GeoRegion::Ring& ring = region.rings[k];
            RingBands bands;
            bands.firstBand = static_cast<std::uint32_t>(m_bandStart.size() - 1);
            const double height = region.ringBounds[k][3] - region.ringBounds[k][1];
            if (ring.size() < minIndexedRingSize || !std::isfinite(height) || !(height > 0)) {
                m_rings.push_back(bands);
                continue;
            }
            bands.minY = region.ringBounds[k][1];
            bands.bandCount = std::uint32_t(std::min<std::size_t>(ring.size() / verticesPerBand, maxBandsPerRing));

            // Fewer bands when long edges would be listed in too many of them.
            const std::size_t n = ring.size();
            const auto edgeBands = [&](std::size_t i) {
                const GeoRegion::Vertex& a = ring[i];
                const GeoRegion::Vertex& b = ring[i == 0 ? n - 1 : i - 1];
                return std::pair(bands.band(std::min(a[1], b[1])), bands.band(std::max(a[1], b[1])));
            };
            for (;;) {
                bands.scale = bands.bandCount / height;
                if (!std::isfinite(bands.scale) || bands.bandCount < 2)
                    break;
                std::int64_t entries = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    const auto [first, last] = edgeBands(i);
                    entries += last - first + 1;
                }
                if (entries <= bandEntriesPerEdge * std::int64_t(n))
                    break;
                bands.bandCount /= 2;
            }
            if (!std::isfinite(bands.scale) || bands.bandCount < 2) {
                m_rings.push_back(RingBands{});
                m_rings.back().firstBand = bands.firstBand;
                continue;
            }
            bands.indexed = true;

            std::vector<std::uint32_t> counts(bands.bandCount + 1, 0);
            for (std::size_t i = 0; i < n; ++i) {
                const auto [first, last] = edgeBands(i);
                for (std::uint32_t b = first; b <= last; ++b)
                    ++counts[b + 1];
            }
            for (std::size_t b = 1; b <= bands.bandCount; ++b)
                counts[b] += counts[b - 1];
            const std::uint32_t edgeBase = static_cast<std::uint32_t>(m_bandEdges.size());
            m_bandEdges.resize(edgeBase + counts[bands.bandCount]);
            for (std::size_t b = 1; b <= bands.bandCount; ++b)
                m_bandStart.push_back(edgeBase + counts[b]);
            for (std::size_t i = 0; i < n; ++i) {
                const auto [first, last] = edgeBands(i);
                for (std::uint32_t b = first; b <= last; ++b)
                    m_bandEdges[edgeBase + counts[b]++] = static_cast<std::uint32_t>(i);
            }
            m_rings.push_back(bands);
        }
    }
}

bool RegionLayer::containsIndexed(std::size_t regionIndex, double x, double y) const {
    const GeoRegion& region = m_regions[regionIndex];
    const std::uint32_t firstRing = m_firstRingOfRegion[regionIndex];
    bool inside = false;
    for (std::size_t k = 0; k < region.rings.size(); ++k) {
        const GeoRegion::Ring& ring = region.rings[k];
        if (ring.size() < 3 || !regiongeometry::boxHolds(region.ringBounds[k], x, y))
            continue;
        const RingBands& bands = m_rings[firstRing + k];
        const std::size_t n = ring.size();
        if (!bands.indexed) {
            for (std::size_t i = 0, j = n - 1; i < n; j = i++)
                if (regiongeometry::edgeCrossesRay(x, y, ring[i], ring[j]))
                    inside = !inside;
            continue;
        }
        // Every edge that straddles y touches y's band, so the others cannot flip.
        const std::uint32_t band = bands.firstBand + bands.band(y);
        for (std::uint32_t e = m_bandStart[band]; e < m_bandStart[band + 1]; ++e) {
            const std::uint32_t i = m_bandEdges[e];
            if (regiongeometry::edgeCrossesRay(x, y, ring[i], ring[i == 0 ? n - 1 : i - 1]))
                inside = !inside;
        }
    }
    return inside;
}

const GeoRegion* RegionLayer::containingRegion(double x, double y) const {
    const std::size_t cell = std::size_t(m_grid.row(y)) * m_grid.columns + m_grid.column(x);
    for (std::uint32_t e = m_grid.cellStart[cell]; e < m_grid.cellStart[cell + 1]; ++e) {
        const std::uint32_t index = m_grid.cellRegions[e];
        if (regiongeometry::boxHolds(m_regions[index].bounds, x, y) && containsIndexed(index, x, y))
            return &m_regions[index];
    }
    return nullptr;
}

const GeoRegion* RegionLayer::nearestWithinMargin(const GeoPoint& point, double marginKm) const {
    const double x = point.longitude;
    const double y = point.latitude;
    const double marginX =
        marginKm / std::max(1.0, regiongeometry::kmPerDegreeLongitudeAtEquator * std::cos(y * degrees));
    const double marginY = marginKm / regiongeometry::kmPerDegreeLatitude;

    // One spare cell on each side absorbs rounding in the widened comparison.
    const int c0 = std::max(0, m_grid.column(x - marginX) - 1);
    const int c1 = std::min(m_grid.columns - 1, m_grid.column(x + marginX) + 1);
    const int r0 = std::max(0, m_grid.row(y - marginY) - 1);
    const int r1 = std::min(m_grid.rows - 1, m_grid.row(y + marginY) + 1);
    std::vector<std::uint32_t> candidates;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * m_grid.columns + c;
            candidates.insert(candidates.end(), m_grid.cellRegions.begin() + m_grid.cellStart[cell],
                              m_grid.cellRegions.begin() + m_grid.cellStart[cell + 1]);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    const GeoRegion* nearest = nullptr;
    double nearestKm = 0;
    for (const std::uint32_t index : candidates) {
        const GeoRegion& region = m_regions[index];
        if (!regiongeometry::widenedBoxHolds(region.bounds, x, y, marginX, marginY))
            continue;
        const double distance = region.edgeDistanceKm(point, marginKm);
        if (distance <= marginKm && (!nearest || distance < nearestKm)) {
            nearest = &region;
            nearestKm = distance;
        }
    }
    return nearest;
}

const GeoRegion* RegionLayer::regionAt(const GeoPoint& point, double marginKm) const {
    if (std::isnan(point.latitude) || std::isnan(point.longitude))
        return nullptr;
    if (const GeoRegion* region = containingRegion(point.longitude, point.latitude))
        return region;
    return nearestWithinMargin(point, marginKm);
}

} // namespace sitemere
