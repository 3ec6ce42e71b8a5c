#include "domain/clustering/Clusterer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sitemere {

namespace {

bool isFinite(const Vector3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Cell coordinates along each axis stay within [-511, 510]: at most 510
// cells per unit, a unit vector's components lie in [-1, 1], and a seed's
// reach adds less than half a cell (cells are three times the reach wide, or
// wider where they are held to 510 per unit).
constexpr double maxCellsPerUnit = 510;
constexpr int cellBias = 512;

// The cell along one axis, for |x| < 1024: floor(x) without a library call
// or a branch. Rounding in the addition may move x onto the next integer,
// but the cell still never decreases as x grows, which is all the grid needs.
int cellOf(double x) { return static_cast<int>(x + 1024.0) - 1024; }

// Three cell coordinates in one key of 30 bits that is never 0.
std::uint32_t packCell(int x, int y, int z) {
    return (std::uint32_t(x + cellBias) << 20) | (std::uint32_t(y + cellBias) << 10) | std::uint32_t(z + cellBias);
}

// The key spread over 64 bits (Fibonacci hashing); its top bits pick the
// bucket.
std::uint64_t hashOf(std::uint32_t key) { return key * 0x9e3779b97f4a7c15ULL; }

} // namespace

std::vector<PinCluster> Clusterer::cluster(const std::vector<ClusterInput>& inputs, double radius) {
    std::vector<PinCluster> result;
    PinClusterer(inputs).cluster(radius, result);
    return result;
}

PinClusterer::PinClusterer(std::vector<ClusterInput> inputs) { setInputs(std::move(inputs)); }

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
        m_styleRank[i] =
            int(std::lower_bound(m_styles.begin(), m_styles.end(), m_inputs[i].style) - m_styles.begin());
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

std::size_t PinClusterer::bucketOf(std::uint32_t key) const { return std::size_t(hashOf(key) >> m_bucketShift); }

void PinClusterer::mergeRuns(std::vector<int>& members) {
    // Each run merged into the ones before it (a seed reaches a few cells),
    // choosing each next value without a branch: which run gives it is
    // anyone's guess.
    if (m_merged.size() < members.size())
        m_merged.resize(members.size());
    int* const values = members.data();
    int* const merged = m_merged.data();
    for (std::size_t r = 1; r < m_runEnds.size(); ++r) {
        const std::size_t middle = m_runEnds[r - 1];
        const std::size_t end = m_runEnds[r];
        if (values[middle - 1] < values[middle])
            continue; // the runs follow each other already
        std::size_t i = 0;
        std::size_t j = middle;
        std::size_t out = 0;
        while (i < middle && j < end) {
            const bool second = values[j] < values[i];
            merged[out++] = second ? values[j] : values[i];
            j += second;
            i += !second;
        }
        while (i < middle)
            merged[out++] = values[i++];
        // What is left of the second run is in place already.
        std::copy(merged, merged + out, values);
    }
}

void PinClusterer::cluster(double radius, std::vector<PinCluster>& clusters) {
    std::size_t used = 0;
    // The next cluster to fill, reusing an earlier run's members storage.
    const auto nextCluster = [&]() -> PinCluster& {
        if (used == clusters.size()) {
            clusters.emplace_back();
            if (!m_spareMembers.empty()) {
                clusters.back().members = std::move(m_spareMembers.back());
                m_spareMembers.pop_back();
            }
        }
        PinCluster& next = clusters[used++];
        next.members.clear();
        return next;
    };
    // The clusters left over keep their member lists' storage for later runs.
    const auto finish = [&] {
        for (std::size_t i = used; i < clusters.size(); ++i)
            m_spareMembers.push_back(std::move(clusters[i].members));
        clusters.resize(used);
    };
    const auto single = [&](PinCluster& alone, int index) {
        const ClusterInput& input = m_inputs[std::size_t(index)];
        alone.lonePoint = input.point;
        alone.direction = m_vectors[std::size_t(index)];
        alone.members.assign(1, index);
        alone.visitedCount = input.visited ? 1 : 0;
        alone.style = input.style;
    };
    const int n = static_cast<int>(m_inputs.size());

    if (!(radius > 0)) {
        for (int i = 0; i < n; ++i)
            single(nextCluster(), i);
        finish();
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

    m_taken.assign(m_inputs.size(), 0);
    m_found.resize(m_inputs.size());
    for (int s : m_seeds) {
        if (m_taken[s])
            continue;
        PinCluster& cluster = nextCluster();
        if (!m_placed[s]) {
            m_taken[s] = 1;
            single(cluster, s);
            continue;
        }

        const Vector3& vs = m_vectors[s];
        const double sx = vs[0];
        const double sy = vs[1];
        const double sz = vs[2];
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = cellOf((vs[axis] - reach) * perUnit);
            high[axis] = cellOf((vs[axis] + reach) * perUnit);
        }
        std::size_t foundCount = 0;
        m_runEnds.clear();
        for (int x = low[0]; x <= high[0]; ++x) {
            for (int y = low[1]; y <= high[1]; ++y) {
                for (int z = low[2]; z <= high[2]; ++z) {
                    Bucket& bucket = m_buckets[bucketOf(packCell(x, y, z))];
                    // The pins that join leave the bucket; those that stay
                    // close up in their order, so no later seed reads a
                    // taken pin and each bucket adds an ascending run (a
                    // bucket met twice adds nothing the second time). No
                    // branch on the distance: a pin is written to both
                    // places, and only one of them keeps it.
                    int* found = m_found.data() + foundCount;
                    int joined = 0;
                    int kept = bucket.begin;
                    int* const pins = m_gridPins.data();
                    const Vector3* const vectors = m_vectors.data();
                    for (int k = bucket.begin; k < bucket.end; ++k) {
                        const int pin = pins[k];
                        const double ex = vectors[pin][0] - sx;
                        const double ey = vectors[pin][1] - sy;
                        const double ez = vectors[pin][2] - sz;
                        const bool within = ex * ex + ey * ey + ez * ez <= limit;
                        found[joined] = pin;
                        joined += within;
                        pins[kept] = pin;
                        kept += !within;
                    }
                    bucket.end = kept;
                    if (joined > 0) {
                        foundCount += std::size_t(joined);
                        m_runEnds.push_back(foundCount);
                    }
                }
            }
        }
        std::vector<int>& members = cluster.members;
        members.assign(m_found.begin(), m_found.begin() + std::ptrdiff_t(foundCount));
        for (int m : members)
            m_taken[std::size_t(m)] = 1;
        // The seed lies within its own reach, so the scan has taken it; this
        // only guards against a grid that missed it.
        if (!m_taken[s]) {
            m_taken[s] = 1;
            members.push_back(s);
            m_runEnds.push_back(members.size());
        }
        if (members.size() == 1) {
            single(cluster, s);
            continue;
        }
        mergeRuns(members);

        Vector3 sum{0, 0, 0};
        int visitedCount = 0;
        // The most frequent style, on a tie the smallest: counted by rank,
        // the leader kept as the counts grow.
        int best = 0;
        int bestCount = 0;
        for (int m : members) {
            sum[0] += m_vectors[m][0];
            sum[1] += m_vectors[m][1];
            sum[2] += m_vectors[m][2];
            visitedCount += m_visited[m];
            const int rank = m_styleRank[m];
            const int count = ++m_styleCounts[std::size_t(rank)];
            if (count > bestCount || (count == bestCount && rank < best)) {
                best = rank;
                bestCount = count;
            }
        }
        for (int m : members)
            m_styleCounts[std::size_t(m_styleRank[m])] = 0;

        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        cluster.direction = length >= 1e-12 ? Vector3{sum[0] / length, sum[1] / length, sum[2] / length}
                                            : GeoPoint::fromUnitVector(sum).unitVector(); // members that cancel out
        cluster.lonePoint = {};
        cluster.visitedCount = visitedCount;
        cluster.style = m_styles[std::size_t(best)];
    }
    finish();
}

} // namespace sitemere
