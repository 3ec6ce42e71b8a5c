// Groups pins that lie close together on the globe into clusters.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sitemere {

// One pin to group: where it stands, the caller's style number (compared only
// for equality and order) and whether its place is visited.
struct ClusterInput {
    GeoPoint point;
    int style = 0;
    bool visited = false;

    bool operator==(const ClusterInput&) const = default;
};

// One drawn group of pins. Members are indices into the clustered list,
// ascending and never empty.
struct PinCluster {
    GeoPoint center;
    std::vector<int> members;
    int visitedCount = 0;
    int style = 0;
    // The unit vector of `center` as the clustering found it: a lone pin's
    // own, else the members' mean direction. Drawing and picking use it
    // rather than turning the centre back into a vector.
    Vector3 direction{0, 0, 0};

    int count() const { return static_cast<int>(members.size()); }

    bool operator==(const PinCluster&) const = default;
};

// Groups pins on the sphere: every pin within `radius` (radians) of a seed pin
// joins that seed's cluster. Visited pins seed first; a pin belongs to the
// first seed that reaches it.
struct Clusterer {
    Clusterer() = delete;

    // A radius that is not greater than zero (NaN included) gives one cluster
    // per input. An input with a non-finite coordinate cannot be placed on the
    // grid: it gets a cluster of its own, centred on its point, when its turn
    // as a seed comes, and never joins another cluster.
    static std::vector<PinCluster> cluster(const std::vector<ClusterInput>& inputs, double radius);
};

// Clusters one list of pins again and again as the radius changes (one run per
// zoom level), giving exactly what Clusterer::cluster gives. What does not
// change with the radius (each pin's unit vector, the seed order) is worked
// out once, and the grid's and the result's storage are kept between runs.
class PinClusterer {
  public:
    PinClusterer() = default;
    explicit PinClusterer(std::vector<ClusterInput> inputs);

    const std::vector<ClusterInput>& inputs() const { return m_inputs; }
    // The unit vector of the pin's point, worked out once.
    const Vector3& unitVector(int pin) const { return m_vectors[std::size_t(pin)]; }

    // Replaces `clusters` with the clusters at `radius`, reusing its storage.
    void cluster(double radius, std::vector<PinCluster>& clusters);

  private:
    // Lays the grid of cells `cell` wide over the placed pins' unit vectors.
    void buildGrid(double cell);
    // The number of the cell with the packed key, or -1 when no pin lies in it.
    int findCell(std::uint64_t key) const;

    std::vector<ClusterInput> m_inputs;
    std::vector<Vector3> m_vectors;
    std::vector<char> m_placed; // a finite unit vector, so a place on the grid
    std::vector<int> m_seeds;   // visited pins first, each group in list order

    // The grid: its cells in an open-addressed table whose size is a power of
    // two, keyed by the cell's packed coordinates (0 marks a free slot); cell c
    // holds the pins m_cellPins[m_cellStart[c] .. m_cellFill[c]), whose unit
    // vectors m_cellVectors holds at the same places.
    double m_cellsPerUnit = 0;
    std::vector<std::uint64_t> m_slotKeys;
    std::vector<int> m_slotCells;
    int m_slotShift = 0;
    std::vector<int> m_cellStart;
    std::vector<int> m_cellFill;
    std::vector<int> m_cellPins;
    std::vector<Vector3> m_cellVectors;
    std::vector<int> m_pinCell; // per pin, -1 off the grid

    std::vector<char> m_taken;
    std::vector<std::pair<int, int>> m_styleCounts;
};

} // namespace sitemere
