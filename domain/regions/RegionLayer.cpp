/*
 * Finds the region at a point through an index built once in the constructor over the regions'
 * boxes, rings and edges. A lookup starts in regionAt(): the grid cell under the point lists
 * candidate regions, and an even-odd test over bands of edges decides whether one holds it. When
 * none does, the cells around the point give candidates for a distance search down a tree of edge
 * boxes. The index arrays refer to regions, rings and edges by number, so m_regions must keep its
 * order and contents once they are built.
 */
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

// Regions with at least this many rings group them, this many per group.
constexpr std::size_t minGroupedRings = 16;
constexpr std::size_t ringsPerGroup = 8;

// Edges per level-0 box and boxes per box of the next level.
constexpr std::size_t edgeFanout = 8;
// Measured edges may come out this much below the box that bounds them: the
// box test skips a box only when it is farther than the limit by more.
constexpr double boxSlackKm = 1e-9;

// floor(cell) clamped to [0, count - 1]; NaN gives 0. Cell and band numbers
// below are monotonic in the coordinate (subtraction, scaling by a positive
// factor and floor all are), so a box [lo, hi] that holds v always has
// index(lo) <= index(v) <= index(hi): the index never misses a region or edge.
int clampedFloor(double cell, int count) {
    cell = std::floor(cell);
    if (!(cell >= 0))
        return 0;
    // Compared while still a double, because casting infinity or a value beyond int's range would
    // be undefined.
    if (cell >= count - 1)
        return count - 1;
    return static_cast<int>(cell);
}

int cellIndex(double value, double origin, double size, int count) {
    return clampedFloor((value - origin) / size, count);
}

// Negated so that a box with a NaN bound counts as empty, as the inverted infinities of emptyBox()
// do.
bool isEmpty(const GeoRegion::Box& box) {
    return !(box[0] <= box[2] && box[1] <= box[3]);
}

// Written as GeoRegion's own bounds are, so that a NaN vertex widens nothing.
void widen(GeoRegion::Box& box, const GeoRegion::Vertex& v) {
    box[0] = std::min(box[0], v[0]);
    box[1] = std::min(box[1], v[1]);
    box[2] = std::max(box[2], v[0]);
    box[3] = std::max(box[3], v[1]);
}

void widen(GeoRegion::Box& box, const GeoRegion::Box& inner) {
    box[0] = std::min(box[0], inner[0]);
    box[1] = std::min(box[1], inner[1]);
    box[2] = std::max(box[2], inner[2]);
    box[3] = std::max(box[3], inner[3]);
}

} // namespace

int RegionLayer::Grid::column(double x) const {
    return cellIndex(x, originX, cellWidth, columns);
}
int RegionLayer::Grid::row(double y) const {
    return cellIndex(y, originY, cellHeight, rows);
}

std::uint32_t RegionLayer::RingBands::band(double y) const {
    return static_cast<std::uint32_t>(clampedFloor((y - minY) * scale, static_cast<int>(bandCount)));
}

// Each builder reads only m_regions and fills its own arrays, so none needs another to have run.
// They rely on `ringBounds` holding one box for each ring.
RegionLayer::RegionLayer(std::vector<GeoRegion> regions) : m_regions(std::move(regions)) {
    buildGrid();
    buildRingGroups();
    buildRingBands();
    buildEdgeBoxes();
}

// Lays a grid over the regions' boxes and lists in each cell the regions whose box touches it. The
// lists lie end to end in cellRegions, and cellStart[cell] and cellStart[cell + 1] delimit one of
// them.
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
                // An infinite bound must not stretch the grid. Its region is still listed, as far
                // as the border cells, because column() and row() clamp.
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
        // Cells are at least one degree wide: an extent of 360 gives 360 cells of 1, an extent of
        // 1024 gives 512 cells of 2. The spare cell in the clamp leaves room for ceil() rounding
        // one up.
        size = std::max(1.0, extent / maxCellsPerSide);
        count = std::clamp(static_cast<int>(std::ceil(extent / size)), 1, maxCellsPerSide + 1);
    };
    fitAxis(minX, maxX, grid.originX, grid.cellWidth, grid.columns);
    fitAxis(minY, maxY, grid.originY, grid.cellHeight, grid.rows);

    // Coarsen while regions spanning many cells would make the lists too long.
    const std::int64_t budget = std::max(minGridEntryBudget, gridEntriesPerRegion * std::int64_t(m_regions.size()));
    // Seventeen regions that each span a grid of 360 by 180 need 1101600 entries, over the budget
    // of 1048576; doubling the cell size once leaves 17 * 180 * 90 = 275400. A single cell ends
    // the loop at the latest.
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
    // Counting one slot up lets the running sum turn counts[cell] into the start of that cell's
    // list: lists of 2, 0 and 1 regions give 0, 2, 2, 3.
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
    // Copied before the second pass, which uses counts as write positions and moves them on.
    grid.cellStart = counts;
    grid.cellRegions.resize(counts[cellCount]);
    // Rising index order leaves each cell's list sorted, which containingRegion() needs to return
    // the first region in list order.
    for (std::size_t index = 0; index < m_regions.size(); ++index) {
        if (!isEmpty(m_regions[index].bounds))
            forEachCell(m_regions[index], [&](std::size_t cell) {
                grid.cellRegions[counts[cell]++] = static_cast<std::uint32_t>(index);
            });
    }
}

// Cuts a ring's height into equal bands and lists for each band the edges that touch it, so a
// containment test reads one band instead of the whole ring. Rings without bands get an entry in
// m_rings too, so that m_firstRingOfRegion plus the ring's number finds it there and in
// m_edgeBoxes.
void RegionLayer::buildRingBands() {
    m_firstRingOfRegion.reserve(m_regions.size());
    m_bandStart.push_back(0);
    for (const GeoRegion& region : m_regions) {
        m_firstRingOfRegion.push_back(static_cast<std::uint32_t>(m_rings.size()));
        for (std::size_t k = 0; k < region.rings.size(); ++k) {
            const GeoRegion::Ring& ring = region.rings[k];
            RingBands bands;
            // m_bandStart has one entry more than there are bands so far, so its last entry is
            // where this ring's first band begins.
            bands.firstBand = static_cast<std::uint32_t>(m_bandStart.size() - 1);
            const double height = region.ringBounds[k][3] - region.ringBounds[k][1];
            // A flat ring has no height to divide and an empty box gives an infinite one; both are
            // walked whole like the short rings.
            if (ring.size() < minIndexedRingSize || !std::isfinite(height) || !(height > 0)) {
                m_rings.push_back(bands);
                continue;
            }
            bands.minY = region.ringBounds[k][1];
            bands.bandCount = std::uint32_t(std::min<std::size_t>(ring.size() / verticesPerBand, maxBandsPerRing));

            // Fewer bands when long edges would be listed in too many of them.
            const std::size_t n = ring.size();
            // Edge i joins vertex i - 1 to vertex i, and edge 0 closes the ring. An edge with a
            // NaN coordinate never crosses the ray, so its band does not matter.
            const auto edgeBands = [&](std::size_t i) {
                const GeoRegion::Vertex& a = ring[i];
                const GeoRegion::Vertex& b = ring[i == 0 ? n - 1 : i - 1];
                return std::pair(bands.band(std::min(a[1], b[1])), bands.band(std::max(a[1], b[1])));
            };
            for (;;) {
                // band() reads the scale, so it must be set again after each halving, before
                // edgeBands() runs.
                bands.scale = bands.bandCount / height;
                if (!std::isfinite(bands.scale) || bands.bandCount < 2)
                    break;
                std::int64_t entries = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    const auto [first, last] = edgeBands(i);
                    entries += last - first + 1;
                }
                // A zigzag ring of 40 vertices whose edges all span its height fills 10 bands with
                // 400 entries, above the limit of 320; 5 bands need 200 and are kept.
                if (entries <= bandEntriesPerEdge * std::int64_t(n))
                    break;
                bands.bandCount /= 2;
            }
            // A tiny height can push the scale to infinity. The ring then goes without bands and
            // containsIndexed() walks it whole.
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
            // Only the ends are added, since the first band starts at the entry already there.
            // This has to precede the fill below, which moves counts on.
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

// Gathers the rings of a region that has many into groups with a common box, so that one test can
// rule out eight rings: 20 rings give groups of 8, 8 and 4. Other regions keep a count of 0.
void RegionLayer::buildRingGroups() {
    m_groupStart.push_back(0);
    std::vector<std::uint32_t> order;
    for (const GeoRegion& region : m_regions) {
        RingGroups groups;
        groups.first = static_cast<std::uint32_t>(m_groupBoxes.size());
        if (region.rings.size() >= minGroupedRings) {
            // West to east by the rings' western edges (never NaN: an empty
            // box has +inf there), so each group covers a narrow strip.
            order.resize(region.rings.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                order[k] = static_cast<std::uint32_t>(k);
            std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                return region.ringBounds[a][0] < region.ringBounds[b][0];
            });
            for (std::size_t first = 0; first < order.size(); first += ringsPerGroup) {
                GeoRegion::Box box = GeoRegion::emptyBox();
                for (std::size_t i = first; i < std::min(order.size(), first + ringsPerGroup); ++i) {
                    widen(box, region.ringBounds[order[i]]);
                    m_groupRings.push_back(order[i]);
                }
                m_groupBoxes.push_back(box);
                m_groupStart.push_back(static_cast<std::uint32_t>(m_groupRings.size()));
                ++groups.count;
            }
        }
        m_ringGroups.push_back(groups);
    }
}

// Visits at least the rings whose widened box holds the point. Ungrouped rings come without a box
// test and a group that passes brings all its rings, so the visitor must test ringBounds itself.
// Grouped rings come from west to east, not in list order.
template <typename Visit>
void RegionLayer::forEachRingNear(std::size_t regionIndex, double x, double y, double marginX, double marginY,
                                  Visit&& visit) const {
    const RingGroups& groups = m_ringGroups[regionIndex];
    if (groups.count == 0) {
        for (std::size_t k = 0; k < m_regions[regionIndex].rings.size(); ++k)
            visit(k);
        return;
    }
    // A group's box holds every box in it, so widened alike it holds the
    // point whenever one of them does.
    for (std::uint32_t g = groups.first; g < groups.first + groups.count; ++g) {
        if (!regiongeometry::widenedBoxHolds(m_groupBoxes[g], x, y, marginX, marginY))
            continue;
        for (std::uint32_t i = m_groupStart[g]; i < m_groupStart[g + 1]; ++i)
            visit(std::size_t(m_groupRings[i]));
    }
}

// Builds a tree of boxes over the edges of each longer ring. A ring of 100 vertices gets 13 boxes
// at level 0 and 2 at level 1, where it stops. m_levelStart then holds three positions for it: the
// start of each level and the end of the top one.
void RegionLayer::buildEdgeBoxes() {
    for (const GeoRegion& region : m_regions) {
        for (const GeoRegion::Ring& ring : region.rings) {
            EdgeBoxes tree;
            const std::size_t n = ring.size();
            if (n < minIndexedRingSize) {
                m_edgeBoxes.push_back(tree);
                continue;
            }
            tree.firstLevel = static_cast<std::uint32_t>(m_levelStart.size());
            m_levelStart.push_back(static_cast<std::uint32_t>(m_boxes.size()));
            // Level 0: edge i runs from vertex i - 1 (the last one for i = 0) to i.
            for (std::size_t first = 0; first < n; first += edgeFanout) {
                GeoRegion::Box box = GeoRegion::emptyBox();
                // The box's first edge starts at the vertex before it; without that vertex the box
                // would not bound the edge.
                widen(box, ring[first == 0 ? n - 1 : first - 1]);
                for (std::size_t i = first; i < std::min(n, first + edgeFanout); ++i)
                    widen(box, ring[i]);
                m_boxes.push_back(box);
            }
            m_levelStart.push_back(static_cast<std::uint32_t>(m_boxes.size()));
            tree.levelCount = 1;
            // Higher levels until the top one is short enough to walk whole.
            for (;;) {
                const std::size_t low = m_levelStart[m_levelStart.size() - 2];
                const std::size_t high = m_levelStart.back();
                if (high - low <= edgeFanout)
                    break;
                for (std::size_t first = low; first < high; first += edgeFanout) {
                    GeoRegion::Box box = GeoRegion::emptyBox();
                    for (std::size_t k = first; k < std::min(high, first + edgeFanout); ++k)
                        widen(box, m_boxes[k]);
                    m_boxes.push_back(box);
                }
                m_levelStart.push_back(static_cast<std::uint32_t>(m_boxes.size()));
                ++tree.levelCount;
            }
            m_edgeBoxes.push_back(tree);
        }
    }
}

// Flips `inside` for each edge that crosses the eastward ray, over all rings together, so a point
// in a hole is flipped twice and ends up outside. A ring whose box does not hold the point can be
// passed over, since the ray crosses it an even number of times.
bool RegionLayer::containsIndexed(std::size_t regionIndex, double x, double y) const {
    const GeoRegion& region = m_regions[regionIndex];
    const std::uint32_t firstRing = m_firstRingOfRegion[regionIndex];
    bool inside = false;
    // Rings may be visited in any order: each crossing flips the answer alike.
    forEachRingNear(regionIndex, x, y, 0, 0, [&](std::size_t k) {
        const GeoRegion::Ring& ring = region.rings[k];
        if (ring.size() < 3 || !regiongeometry::boxHolds(region.ringBounds[k], x, y))
            return;
        const RingBands& bands = m_rings[firstRing + k];
        const std::size_t n = ring.size();
        if (!bands.indexed) {
            for (std::size_t i = 0, j = n - 1; i < n; j = i++)
                if (regiongeometry::edgeCrossesRay(x, y, ring[i], ring[j]))
                    inside = !inside;
            return;
        }
        // Every edge that straddles y touches y's band, so the others cannot flip.
        const std::uint32_t band = bands.firstBand + bands.band(y);
        for (std::uint32_t e = m_bandStart[band]; e < m_bandStart[band + 1]; ++e) {
            const std::uint32_t i = m_bandEdges[e];
            if (regiongeometry::edgeCrossesRay(x, y, ring[i], ring[i == 0 ? n - 1 : i - 1]))
                inside = !inside;
        }
    });
    return inside;
}

// One cell is enough, because a region is listed in the cell of every point its box holds. Where
// outlines overlap, the region first in the list wins. A point off the grid is clamped to a border
// cell, and the box test then decides.
const GeoRegion* RegionLayer::containingRegion(double x, double y) const {
    const std::size_t cell = std::size_t(m_grid.row(y)) * m_grid.columns + m_grid.column(x);
    for (std::uint32_t e = m_grid.cellStart[cell]; e < m_grid.cellStart[cell + 1]; ++e) {
        const std::uint32_t index = m_grid.cellRegions[e];
        if (regiongeometry::boxHolds(m_regions[index].bounds, x, y) && containsIndexed(index, x, y))
            return &m_regions[index];
    }
    return nullptr;
}

// Measures the regions whose box, widened by the margin, holds the point. At latitude 60 a margin
// of 12 km is about 0.216 degrees of longitude and 0.109 of latitude.
const GeoRegion* RegionLayer::nearestWithinMargin(const GeoPoint& point, double marginKm) const {
    // The margins and km per degree as GeoRegion::edgeDistanceKm works them out.
    EdgeProbe probe;
    probe.x = point.longitude;
    probe.y = point.latitude;
    probe.kx = regiongeometry::kmPerDegreeLongitudeAtEquator * std::cos(probe.y * degrees);
    probe.ky = regiongeometry::kmPerDegreeLatitude;
    // Towards a pole a degree of longitude shrinks to almost nothing; the floor of 1 km per degree
    // keeps a margin of 12 km within 12 degrees.
    probe.marginX = marginKm / std::max(1.0, probe.kx);
    probe.marginY = marginKm / regiongeometry::kmPerDegreeLatitude;
    const double x = probe.x;
    const double y = probe.y;
    const double marginX = probe.marginX;
    const double marginY = probe.marginY;

    // One spare cell on each side absorbs rounding in the widened comparison.
    const int c0 = std::max(0, m_grid.column(x - marginX) - 1);
    const int c1 = std::min(m_grid.columns - 1, m_grid.column(x + marginX) + 1);
    const int r0 = std::max(0, m_grid.row(y - marginY) - 1);
    const int r1 = std::min(m_grid.rows - 1, m_grid.row(y + marginY) + 1);
    // Kept per thread: a lookup at sea should not pay for an allocation.
    thread_local std::vector<std::uint32_t> candidates;
    candidates.clear();
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * m_grid.columns + c;
            candidates.insert(candidates.end(), m_grid.cellRegions.begin() + m_grid.cellStart[cell],
                              m_grid.cellRegions.begin() + m_grid.cellStart[cell + 1]);
        }
    }
    // A region can be listed in several of these cells but needs measuring once. Sorting also
    // restores list order, which settles ties below.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    const GeoRegion* nearest = nullptr;
    double nearestKm = 0;
    for (const std::uint32_t index : candidates) {
        const GeoRegion& region = m_regions[index];
        if (!regiongeometry::widenedBoxHolds(region.bounds, x, y, marginX, marginY))
            continue;
        // Only a strictly nearer outline can take over from the one found.
        const double distance = edgeDistanceKm(index, probe, nearest ? nearestKm : marginKm);
        // Outlines at 9, 4 and 4 km, in list order, give the second region: it beats 9, and the
        // equal third does not replace it.
        if (distance <= marginKm && (!nearest || distance < nearestKm)) {
            nearest = &region;
            nearestKm = distance;
        }
    }
    return nearest;
}

// Among the rings whose widened box holds the point, a result up to limitKm is exact. Farther
// edges may be skipped, so a larger or infinite result says only that none lies within the limit.
double RegionLayer::edgeDistanceKm(std::size_t regionIndex, const EdgeProbe& probe, double limitKm) const {
    // The rings chosen and every edge measured as GeoRegion::edgeDistanceKm does.
    const GeoRegion& region = m_regions[regionIndex];
    double best = std::numeric_limits<double>::infinity();
    const std::uint32_t firstRing = m_firstRingOfRegion[regionIndex];
    forEachRingNear(regionIndex, probe.x, probe.y, probe.marginX, probe.marginY, [&](std::size_t k) {
        const GeoRegion::Ring& ring = region.rings[k];
        if (ring.size() < 2 ||
            !regiongeometry::widenedBoxHolds(region.ringBounds[k], probe.x, probe.y, probe.marginX, probe.marginY))
            return;
        const EdgeBoxes& tree = m_edgeBoxes[firstRing + k];
        if (tree.levelCount == 0) {
            // `best` stands first in std::min so that a NaN distance is dropped instead of
            // replacing it.
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                best = std::min(best,
                                regiongeometry::edgeDistanceKm(probe.x, probe.y, probe.kx, probe.ky, ring[j], ring[i]));
            return;
        }
        const std::uint32_t top = tree.levelCount - 1;
        const std::size_t topBoxes = m_levelStart[tree.firstLevel + top + 1] - m_levelStart[tree.firstLevel + top];
        // `best` carries over from box to box and ring to ring, so a near edge found early rules
        // out more of the later boxes.
        for (std::size_t box = 0; box < topBoxes; ++box)
            descendEdgeBoxes(ring, tree, top, box, probe, limitKm, best);
    });
    return best;
}

// Walks one box of the tree down to its edges unless the box is already too far away. `box` counts
// within its level: with 100 vertices, box 1 of level 1 covers boxes 8 to 12 of level 0, and box
// 12 there covers edges 96 to 99.
void RegionLayer::descendEdgeBoxes(const GeoRegion::Ring& ring, const EdgeBoxes& tree, std::uint32_t level,
                                   std::size_t box, const EdgeProbe& probe, double limitKm, double& best) const {
    const std::uint32_t levelStart = m_levelStart[tree.firstLevel + level];
    const GeoRegion::Box& bounds = m_boxes[levelStart + box];
    // An axis on which the point lies within the box's span adds 0. The box is scaled with the
    // same km per degree as the edges, so its distance is a lower bound for theirs.
    const double outsideX = std::max({bounds[0] - probe.x, probe.x - bounds[2], 0.0}) * probe.kx;
    const double outsideY = std::max({bounds[1] - probe.y, probe.y - bounds[3], 0.0}) * probe.ky;
    const double limit = std::min(best, limitKm);
    // No edge inside can beat the best so far or come within the limit. An
    // empty box (all its vertices NaN) is infinitely far: its edges measure NaN.
    if (std::sqrt(outsideX * outsideX + outsideY * outsideY) > limit + boxSlackKm + limit * boxSlackKm)
        return;
    const std::size_t first = box * edgeFanout;
    if (level == 0) {
        const std::size_t n = ring.size();
        for (std::size_t i = first; i < std::min(n, first + edgeFanout); ++i)
            best = std::min(best, regiongeometry::edgeDistanceKm(probe.x, probe.y, probe.kx, probe.ky,
                                                                 ring[i == 0 ? n - 1 : i - 1], ring[i]));
        return;
    }
    // Levels are stored from the bottom up, so the gap between two starts is the number of boxes
    // in the lower one. The last parent may have fewer than eight children.
    const std::size_t below = levelStart - m_levelStart[tree.firstLevel + level - 1];
    for (std::size_t child = first; child < std::min(below, first + edgeFanout); ++child)
        descendEdgeBoxes(ring, tree, level - 1, child, probe, limitKm, best);
}

// Containment comes first: a point inside one region gets that region even when another outline is
// very close. The margin counts only where no region holds the point.
const GeoRegion* RegionLayer::regionAt(const GeoPoint& point, double marginKm) const {
    if (std::isnan(point.latitude) || std::isnan(point.longitude))
        return nullptr;
    if (const GeoRegion* region = containingRegion(point.longitude, point.latitude))
        return region;
    return nearestWithinMargin(point, marginKm);
}

} // namespace sitemere
