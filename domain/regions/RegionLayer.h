// One list of regions with a spatial index under it.
#pragma once

#include "domain/regions/GeoRegion.h"

#include <cstdint>
#include <vector>

namespace sitemere {

// One list of regions (the countries or the states of an atlas) with a spatial
// index under it. Lookups give exactly the answer of walking the list in order
// with GeoRegion::contains and, failing that, the nearest outline within the
// coastal margin; the index only skips regions, rings and edges that cannot
// change that answer.
class RegionLayer {
  public:
    explicit RegionLayer(std::vector<GeoRegion> regions);

    const std::vector<GeoRegion>& regions() const { return m_regions; }

    // The first region containing the point, else the region whose outline is
    // nearest within `marginKm` (the earlier one on equal distances), else null.
    const GeoRegion* regionAt(const GeoPoint& point, double marginKm) const;

  private:
    // A uniform grid of cells; each cell lists, in list order, the regions
    // whose bounds touch it.
    struct Grid {
        double originX = 0, originY = 0;
        double cellWidth = 1, cellHeight = 1;
        int columns = 1, rows = 1;
        std::vector<std::uint32_t> cellStart; // columns * rows + 1 offsets
        std::vector<std::uint32_t> cellRegions;

        int column(double x) const;
        int row(double y) const;
    };

    // Horizontal bands over one ring's height; each band lists the edges whose
    // vertical extent touches it, so the ray test walks only those.
    struct RingBands {
        double minY = 0;
        double scale = 0; // bands per degree
        std::uint32_t bandCount = 1;
        std::uint32_t firstBand = 0; // into m_bandStart
        bool indexed = false;

        std::uint32_t band(double y) const;
    };

    // Boxes over runs of consecutive edges of one ring, in levels: a level-0
    // box bounds a run of edges, a box of a higher level bounds a run of boxes
    // of the level below. The margin pass descends only into boxes that could
    // hold an edge nearer than the best one so far, instead of measuring every
    // edge of every ring near the point.
    struct EdgeBoxes {
        std::uint32_t firstLevel = 0; // into m_levelStart
        std::uint32_t levelCount = 0; // 0: the ring is measured whole
    };

    // The point being measured, the km per degree around it and the coastal
    // margin in degrees.
    struct EdgeProbe {
        double x = 0, y = 0;
        double kx = 0, ky = 0;
        double marginX = 0, marginY = 0;
    };

    // Regions of many rings (a country of islands) group them by position,
    // with one box per group, so a lookup looks at the boxes of the rings
    // near the point only. Fewer rings are looked at one by one.
    struct RingGroups {
        std::uint32_t first = 0; // into m_groupBoxes and m_groupStart
        std::uint32_t count = 0; // 0: not grouped
    };

    void buildGrid();
    void buildRingGroups();
    // Calls visit(k) for every ring k of the region whose box, widened by the
    // margins, may hold the point; the caller still tests the ring's own box.
    template <typename Visit>
    void forEachRingNear(std::size_t regionIndex, double x, double y, double marginX, double marginY,
                         Visit&& visit) const;
    void buildRingBands();
    void buildEdgeBoxes();
    bool containsIndexed(std::size_t regionIndex, double x, double y) const;
    const GeoRegion* containingRegion(double x, double y) const;
    const GeoRegion* nearestWithinMargin(const GeoPoint& point, double marginKm) const;
    // GeoRegion::edgeDistanceKm wherever that is at most `limitKm`; above it,
    // some distance above `limitKm` (edges that cannot come nearer are skipped).
    double edgeDistanceKm(std::size_t regionIndex, const EdgeProbe& probe, double limitKm) const;
    void descendEdgeBoxes(const GeoRegion::Ring& ring, const EdgeBoxes& tree, std::uint32_t level, std::size_t box,
                          const EdgeProbe& probe, double limitKm, double& best) const;

    std::vector<GeoRegion> m_regions;
    Grid m_grid;
    std::vector<std::uint32_t> m_firstRingOfRegion; // into m_rings
    std::vector<RingBands> m_rings;
    std::vector<std::uint32_t> m_bandStart;
    std::vector<std::uint32_t> m_bandEdges; // vertex index i of the edge (i-1 → i)
    std::vector<RingGroups> m_ringGroups;   // per region
    std::vector<GeoRegion::Box> m_groupBoxes;
    std::vector<std::uint32_t> m_groupStart; // per group into m_groupRings, plus one end
    std::vector<std::uint32_t> m_groupRings; // ring numbers within their region
    std::vector<EdgeBoxes> m_edgeBoxes;      // per ring, as m_rings
    std::vector<std::uint32_t> m_levelStart; // per level into m_boxes, plus one end per ring
    std::vector<GeoRegion::Box> m_boxes;
};

} // namespace sitemere
