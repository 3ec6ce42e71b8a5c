#include "domain/clustering/Clusterer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace sitemere {

namespace {

bool isFinite(const Vector3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

Clusterer::Key keyOf(const Vector3& v, double cell) {
    // |component| <= 1 and cell >= 1e-6, so every quotient fits an int.
    return {static_cast<int>(std::floor(v[0] / cell)), static_cast<int>(std::floor(v[1] / cell)),
            static_cast<int>(std::floor(v[2] / cell))};
}

PinCluster singleCluster(const ClusterInput& input, int index) {
    return {input.point, {index}, input.visited ? 1 : 0, input.style};
}

// The most frequent style; on a tie the smallest style number.
int majorityStyle(const std::vector<std::pair<int, int>>& counts) {
    int best = 0;
    int bestCount = 0;
    for (const auto& [style, count] : counts) {
        if (count > bestCount || (count == bestCount && style < best)) {
            best = style;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

std::size_t Clusterer::KeyHash::operator()(const Key& key) const noexcept {
    std::size_t h = std::hash<int>{}(key.x);
    for (int part : {key.y, key.z})
        h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::vector<PinCluster> Clusterer::cluster(const std::vector<ClusterInput>& inputs, double radius) {
    std::vector<PinCluster> result;
    if (inputs.empty())
        return result;
    const int n = static_cast<int>(inputs.size());

    std::vector<Vector3> vectors;
    vectors.reserve(inputs.size());
    for (const ClusterInput& input : inputs)
        vectors.push_back(input.point.unitVector());

    if (!(radius > 0)) {
        result.reserve(inputs.size());
        for (int i = 0; i < n; ++i)
            result.push_back(singleCluster(inputs[i], i));
        return result;
    }

    const double chord = 2 * std::sin(std::min(std::numbers::pi, radius) * 0.5);
    const double cell = std::max(chord, 0.000001);
    const double limit = chord * chord;

    std::unordered_map<Key, std::vector<int>, KeyHash> grid;
    grid.reserve(inputs.size());
    std::vector<bool> placed(inputs.size(), false);
    for (int i = 0; i < n; ++i) {
        if (!isFinite(vectors[i]))
            continue;
        grid[keyOf(vectors[i], cell)].push_back(i);
        placed[i] = true;
    }

    std::vector<int> seeds(inputs.size());
    for (int i = 0; i < n; ++i)
        seeds[i] = i;
    std::stable_partition(seeds.begin(), seeds.end(), [&](int i) { return inputs[i].visited; });

    std::vector<bool> taken(inputs.size(), false);
    std::vector<int> members;
    std::vector<std::pair<int, int>> styleCounts;
    for (int s : seeds) {
        if (taken[s])
            continue;
        if (!placed[s]) {
            taken[s] = true;
            result.push_back(singleCluster(inputs[s], s));
            continue;
        }

        const Vector3& vs = vectors[s];
        const Key home = keyOf(vs, cell);
        members.clear();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = grid.find({home.x + dx, home.y + dy, home.z + dz});
                    if (found == grid.end())
                        continue;
                    for (int j : found->second) {
                        if (taken[j])
                            continue;
                        const Vector3& vj = vectors[j];
                        const double ex = vj[0] - vs[0];
                        const double ey = vj[1] - vs[1];
                        const double ez = vj[2] - vs[2];
                        if (ex * ex + ey * ey + ez * ez <= limit)
                            members.push_back(j);
                    }
                }
            }
        }
        if (std::find(members.begin(), members.end(), s) == members.end())
            members.push_back(s);
        std::sort(members.begin(), members.end());

        Vector3 sum{0, 0, 0};
        int visitedCount = 0;
        styleCounts.clear();
        for (int m : members) {
            taken[m] = true;
            sum[0] += vectors[m][0];
            sum[1] += vectors[m][1];
            sum[2] += vectors[m][2];
            if (inputs[m].visited)
                ++visitedCount;
            const int style = inputs[m].style;
            const auto entry = std::find_if(styleCounts.begin(), styleCounts.end(),
                                            [style](const auto& e) { return e.first == style; });
            if (entry == styleCounts.end())
                styleCounts.emplace_back(style, 1);
            else
                ++entry->second;
        }

        const GeoPoint center = members.size() == 1 ? inputs[s].point : GeoPoint::fromUnitVector(sum);
        result.push_back({center, members, visitedCount, majorityStyle(styleCounts)});
    }
    return result;
}

} // namespace sitemere
