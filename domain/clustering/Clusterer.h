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

// One drawn group of pins. Which pins it holds is kept apart, as each pin's
// cluster (Clustering::clusterOfPin): drawing and labels need only the count,
// and a click asks for the members of one cluster.
struct PinCluster {
    int memberCount = 0;
    int visitedCount = 0;
    int style = 0;
    // Where the cluster stands as a unit vector: a lone pin's own, else the
    // members' mean direction. Drawing, labels and picking use it.
    Vector3 direction{0, 0, 0};
    // A lone pin's point as it was given, to the last digit and even when it
    // is not finite; unused when the cluster holds more pins.
    GeoPoint lonePoint;

    int count() const { return memberCount; }
    // Where the cluster stands in degrees: a lone pin's point, else the
    // position of `direction`. Worked out when asked for (a click), not for
    // every cluster of every zoom level.
    GeoPoint center() const { return memberCount == 1 ? lonePoint : GeoPoint::fromUnitVector(direction); }

    bool operator==(const PinCluster&) const = default;
};

// The pins of one cluster, ascending, from each pin's cluster index.
std::vector<int> clusterMembers(const std::vector<int>& clusterOfPin, int cluster);

// The clusters of one radius and the cluster each pin belongs to.
struct Clustering {
    std::vector<PinCluster> clusters;
    std::vector<int> clusterOfPin; // one per input, an index into clusters

    std::vector<int> members(int cluster) const { return clusterMembers(clusterOfPin, cluster); }

    bool operator==(const Clustering&) const = default;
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
    static Clustering cluster(const std::vector<ClusterInput>& inputs, double radius);
};

// Clusters one list of pins again and again as the radius changes (one run per
// zoom level), giving exactly what Clusterer::cluster gives. What does not
// change with the radius (each pin's unit vector, the seed order) is worked
// out once for a list, and every buffer's storage is kept between runs and
// between lists.
class PinClusterer {
  public:
    PinClusterer() = default;
    explicit PinClusterer(std::vector<ClusterInput> inputs);

    // Replaces the pins to group.
    void setInputs(std::vector<ClusterInput> inputs);
    const std::vector<ClusterInput>& inputs() const { return m_inputs; }

    // Replaces `clusters` with the clusters at `radius` and `clusterOfPin`
    // with each pin's cluster, reusing their storage.
    void cluster(double radius, std::vector<PinCluster>& clusters, std::vector<int>& clusterOfPin);

  private:
    // The pins of one grid bucket not taken yet: m_gridPins[begin .. end).
    struct Bucket {
        int begin = 0;
        int end = 0;
    };

    // Lays the grid, 1 / cellsPerUnit wide cells, over the placed pins' unit
    // vectors.
    void buildGrid(double cellsPerUnit);
    // The bucket of a cell's packed coordinates.
    std::size_t bucketOf(std::uint32_t key) const;

    std::vector<ClusterInput> m_inputs;
    std::vector<Vector3> m_vectors;
    std::vector<char> m_placed;   // a finite unit vector, so a place on the grid
    std::vector<char> m_visited;  // each input's flag, packed for the summing
    std::vector<int> m_styleRank; // each input's style as its rank among the styles
    std::vector<int> m_styles;    // the distinct styles, ascending
    std::vector<int> m_seeds;     // visited pins first, each group in list order

    // The grid: a cell's pins lie in the bucket its coordinates hash to, the
    // buckets one after another in m_gridPins (a counting sort). Cells that
    // share a bucket only add pins to test, so no cell needs a table entry.
    std::vector<Bucket> m_buckets;
    int m_bucketShift = 0;
    // The pins by bucket, as indices: a seed reads their vectors from
    // m_vectors, which stays in the cache, and the grid stays small.
    std::vector<int> m_gridPins;
    std::vector<int> m_pinBucket; // per pin, -1 off the grid

    std::vector<int> m_found;       // a seed's members as its scan finds them
    std::vector<int> m_styleCounts; // per style rank, zero between clusters
};

} // namespace sitemere
