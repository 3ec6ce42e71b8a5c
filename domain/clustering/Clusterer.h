// Groups pins that lie close together on the globe into clusters.
#pragma once

#include "domain/geo/GeoPoint.h"

#include <cstddef>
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

    int count() const { return static_cast<int>(members.size()); }

    bool operator==(const PinCluster&) const = default;
};

// Groups pins on the sphere: every pin within `radius` (radians) of a seed pin
// joins that seed's cluster. Visited pins seed first; a pin belongs to the
// first seed that reaches it.
struct Clusterer {
    Clusterer() = delete;

    // A cell of the grid laid over the unit vectors.
    struct Key {
        int x = 0;
        int y = 0;
        int z = 0;

        bool operator==(const Key&) const = default;
    };

    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    // A radius that is not greater than zero (NaN included) gives one cluster
    // per input. An input with a non-finite coordinate cannot be placed on the
    // grid: it gets a cluster of its own, centred on its point, when its turn
    // as a seed comes, and never joins another cluster.
    static std::vector<PinCluster> cluster(const std::vector<ClusterInput>& inputs, double radius);
};

} // namespace sitemere
