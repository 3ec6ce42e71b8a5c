#include "domain/clustering/Clusterer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sitemere {

namespace {

bool isFinite(const Vector3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Cell coordinates along each axis stay within [-511, 510]: at most 510
// cells per unit, a unit vector's components lie in [-1, 1], and a seed's
// reach adds less than half a cell (cells are three times the reach wide, or
// wider where they are held to 510 per unit).
constexpr double maxCellsPerUnit = 510;
constexpr int cellBias = 512;

// The cell along one axis, for |x| < 1024: floor(x) without a library call
// or a branch. Rounding in the addition may move x onto the next integer,
// but the cell still never decreases as x grows, which is all the grid needs.
int cellOf(double x) {
    return static_cast<int>(x + 1024.0) - 1024;
}

// Three cell coordinates in one key of 30 bits that is never 0.
std::uint32_t packCell(int x, int y, int z) {
    return (std::uint32_t(x + cellBias) << 20) | (std::uint32_t(y + cellBias) << 10) | std::uint32_t(z + cellBias);
}

// The key spread over 64 bits (Fibonacci hashing); its top bits pick the
// bucket.
std::uint64_t hashOf(std::uint32_t key) {
    return key * 0x9e3779b97f4a7c15ULL;
}

} // namespace

std::vector<int> clusterMembers(const std::vector<int>& clusterOfPin, int cluster) {
    std::vector<int> members;
    for (std::size_t i = 0; i < clusterOfPin.size(); ++i)
        if (clusterOfPin[i] == cluster)
            members.push_back(int(i));
    return members;
}

Clustering Clusterer::cluster(const std::vector<ClusterInput>& inputs, double radius) {
    Clustering result;
    PinClusterer(inputs).cluster(radius, result.clusters, result.clusterOfPin);
    return result;
}

PinClusterer::PinClusterer(std::vector<ClusterInput> inputs) {
    setInputs(std::move(inputs));
}

void PinClusterer::setInputs(std::vector<ClusterInput> inputs) {
    m_inputs = std::move(inputs);
    const std::size_t n = m_inputs.size();
    m_vectors.resize(n);
    m_placed.resize(n);
    m_visited.resize(n);
    m_styleRank.resize(n);
    m_styles.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const ClusterInput& input = m_inputs[i];
        m_vectors[i] = input.point.unitVector();
        m_placed[i] = isFinite(m_vectors[i]);
        m_visited[i] = input.visited;
        // Pins of one kind mostly come together: a style is listed when it
        // differs from the one before, and the list made distinct below.
        if (m_styles.empty() || m_styles.back() != input.style)
            m_styles.push_back(input.style);
    }
    std::sort(m_styles.begin(), m_styles.end());
    m_styles.erase(std::unique(m_styles.begin(), m_styles.end()), m_styles.end());
    for (std::size_t i = 0; i < n; ++i)
        m_styleRank[i] = int(std::lower_bound(m_styles.begin(), m_styles.end(), m_inputs[i].style) - m_styles.begin());
    m_styleCounts.assign(m_styles.size(), 0);

    m_seeds.clear();
    m_seeds.reserve(n);
    for (const bool visited : {true, false})
        for (std::size_t i = 0; i < n; ++i)
            if (m_inputs[i].visited == visited)
                m_seeds.push_back(int(i));
}

void PinClusterer::buildGrid(double cellsPerUnit) {
    const std::size_t n = m_inputs.size();
    // About a bucket a pin: a few cells share one, which costs a seed a few
    // tests but keeps the table small enough to stay in the cache.
    int bits = 4;
    while ((std::size_t(1) << bits) < n)
        ++bits;
    m_bucketShift = 64 - bits;
    m_buckets.assign(std::size_t(1) << bits, Bucket{});
    m_pinBucket.resize(n);
    int placed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_placed[i]) {
            m_pinBucket[i] = -1;
            continue;
        }
        const Vector3& v = m_vectors[i];
        const std::size_t bucket =
            bucketOf(packCell(cellOf(v[0] * cellsPerUnit), cellOf(v[1] * cellsPerUnit), cellOf(v[2] * cellsPerUnit)));
        m_pinBucket[i] = int(bucket);
        ++m_buckets[bucket].end; // counted here, placed below
        ++placed;
    }
    int offset = 0;
    for (Bucket& bucket : m_buckets) {
        bucket.begin = offset;
        offset += bucket.end;
        bucket.end = bucket.begin;
    }
    // In list order, so each bucket's pins are ascending.
    m_gridPins.resize(std::size_t(placed));
    for (std::size_t i = 0; i < n; ++i)
        if (m_pinBucket[i] >= 0)
            m_gridPins[std::size_t(m_buckets[std::size_t(m_pinBucket[i])].end++)] = int(i);
}

std::size_t PinClusterer::bucketOf(std::uint32_t key) const {
    return hashOf(key) >> m_bucketShift;
}

void PinClusterer::cluster(double radius, std::vector<PinCluster>& clusters, std::vector<int>& clusterOfPin) {
    const int n = static_cast<int>(m_inputs.size());
    clusters.clear();
    // -1 until a pin joins a cluster, so it also tells which pins are taken.
    clusterOfPin.assign(m_inputs.size(), -1);
    const auto single = [&](int index) {
        const ClusterInput& input = m_inputs[std::size_t(index)];
        clusterOfPin[std::size_t(index)] = int(clusters.size());
        clusters.push_back({1, input.visited ? 1 : 0, input.style, m_vectors[std::size_t(index)], input.point});
    };

    if (!(radius > 0)) {
        for (int i = 0; i < n; ++i)
            single(i);
        return;
    }

    // Cells three times the reach wide: the pins within reach of a seed lie
    // in one or two cells along each axis, so a seed looks into five cells on
    // average; narrower cells would hold fewer pins to test, but a seed would
    // look into more of them, and a look costs more than a test.
    const double chord = 2 * std::sin(std::min(std::numbers::pi, radius) * 0.5);
    const double perUnit = std::min(1 / (3 * chord), maxCellsPerUnit);
    const double limit = chord * chord;
    // A hair more than the chord, so rounding never drops a cell in reach.
    const double reach = chord * (1 + 1e-9) + 1e-12;
    buildGrid(perUnit);

    m_found.resize(m_inputs.size());
    int* const clusterOf = clusterOfPin.data();
    for (int s : m_seeds) {
        if (clusterOf[s] >= 0)
            continue;
        if (!m_placed[s]) {
            single(s);
            continue;
        }

        const Vector3& vs = m_vectors[std::size_t(s)];
        const double sx = vs[0];
        const double sy = vs[1];
        const double sz = vs[2];
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = cellOf((vs[axis] - reach) * perUnit);
            high[axis] = cellOf((vs[axis] + reach) * perUnit);
        }
        int* const found = m_found.data();
        int foundCount = 0;
        for (int x = low[0]; x <= high[0]; ++x) {
            for (int y = low[1]; y <= high[1]; ++y) {
                for (int z = low[2]; z <= high[2]; ++z) {
                    Bucket& bucket = m_buckets[bucketOf(packCell(x, y, z))];
                    // The pins that join leave the bucket; those that stay
                    // close up, so no later seed reads a taken pin (and a
                    // bucket met twice adds nothing the second time). No
                    // branch on the distance: a pin is written to both
                    // places, and only one of them keeps it.
                    int kept = bucket.begin;
                    int* const pins = m_gridPins.data();
                    const Vector3* const vectors = m_vectors.data();
                    for (int k = bucket.begin; k < bucket.end; ++k) {
                        const int pin = pins[k];
                        const double ex = vectors[pin][0] - sx;
                        const double ey = vectors[pin][1] - sy;
                        const double ez = vectors[pin][2] - sz;
                        const bool within = ex * ex + ey * ey + ez * ez <= limit;
                        found[foundCount] = pin;
                        foundCount += within;
                        pins[kept] = pin;
                        kept += !within;
                    }
                    bucket.end = kept;
                }
            }
        }
        // The seed lies within its own reach, so the scan has found it; this
        // only guards against a grid that missed it.
        if (std::find(found, found + foundCount, s) == found + foundCount)
            found[foundCount++] = s;
        if (foundCount == 1) {
            single(s);
            continue;
        }

        const int index = int(clusters.size());
        Vector3 sum{0, 0, 0};
        int visitedCount = 0;
        // The most frequent style, on a tie the smallest: counted by rank,
        // the leader kept as the counts grow.
        int best = 0;
        int bestCount = 0;
        for (int i = 0; i < foundCount; ++i) {
            const int m = found[i];
            clusterOf[m] = index;
            sum[0] += m_vectors[std::size_t(m)][0];
            sum[1] += m_vectors[std::size_t(m)][1];
            sum[2] += m_vectors[std::size_t(m)][2];
            visitedCount += m_visited[std::size_t(m)];
            const int rank = m_styleRank[std::size_t(m)];
            const int count = ++m_styleCounts[std::size_t(rank)];
            if (count > bestCount || (count == bestCount && rank < best)) {
                best = rank;
                bestCount = count;
            }
        }
        for (int i = 0; i < foundCount; ++i)
            m_styleCounts[std::size_t(m_styleRank[std::size_t(found[i])])] = 0;

        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        const Vector3 direction = length >= 1e-12
                                      ? Vector3{sum[0] / length, sum[1] / length, sum[2] / length}
                                      : GeoPoint::fromUnitVector(sum).unitVector(); // members that cancel out
        clusters.push_back({foundCount, visitedCount, m_styles[std::size_t(best)], direction, GeoPoint{}});
    }
}

} // namespace sitemere
