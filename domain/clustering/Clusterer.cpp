#include "domain/clustering/Clusterer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sitemere {

namespace {

bool isFinite(const Vector3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Cell coordinates stay within ±(2^20 - 1): a unit vector's components lie in
// [-1, 1], a seed reaches at most a cell beyond, and cells are at least
// 2e-6 wide.
constexpr int cellBias = 1 << 20;

// The cell along one axis: floor(x) for |x| < 2^20, without a library call.
int cellOf(double x) {
    const int truncated = static_cast<int>(x);
    return truncated - (x < truncated ? 1 : 0);
}

// Three cell coordinates in one key that is never 0.
std::uint64_t packCell(int x, int y, int z) {
    return (std::uint64_t(x + cellBias) << 42) | (std::uint64_t(y + cellBias) << 21) | std::uint64_t(z + cellBias);
}

// The key's slot in a table of 2^(64 - shift) slots (Fibonacci hashing).
std::size_t slotOf(std::uint64_t key, int shift) {
    return std::size_t((key * 0x9e3779b97f4a7c15ULL) >> shift);
}

// Sorts ascending; most clusters hold a handful of pins, which an insertion
// sort orders with less overhead than std::sort.
void sortSmall(std::vector<int>& values) {
    if (values.size() > 16) {
        std::sort(values.begin(), values.end());
        return;
    }
    for (std::size_t i = 1; i < values.size(); ++i) {
        const int value = values[i];
        std::size_t j = i;
        for (; j > 0 && values[j - 1] > value; --j)
            values[j] = values[j - 1];
        values[j] = value;
    }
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

std::vector<PinCluster> Clusterer::cluster(const std::vector<ClusterInput>& inputs, double radius) {
    std::vector<PinCluster> result;
    PinClusterer(inputs).cluster(radius, result);
    return result;
}

PinClusterer::PinClusterer(std::vector<ClusterInput> inputs) : m_inputs(std::move(inputs)) {
    const int n = static_cast<int>(m_inputs.size());
    m_vectors.reserve(m_inputs.size());
    m_placed.reserve(m_inputs.size());
    for (const ClusterInput& input : m_inputs) {
        m_vectors.push_back(input.point.unitVector());
        m_placed.push_back(isFinite(m_vectors.back()));
    }
    m_seeds.resize(m_inputs.size());
    for (int i = 0; i < n; ++i)
        m_seeds[i] = i;
    std::stable_partition(m_seeds.begin(), m_seeds.end(), [&](int i) { return m_inputs[i].visited; });
}

void PinClusterer::buildGrid(double cell) {
    const std::size_t n = m_inputs.size();
    int bits = 4;
    while ((std::size_t(1) << bits) < 2 * n)
        ++bits;
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    m_slotShift = 64 - bits;
    m_slotKeys.assign(mask + 1, 0);
    m_slotCells.resize(mask + 1);
    m_pinCell.assign(n, -1);
    m_cellStart.clear();
    // Multiplying by the reciprocal is monotonic, as is the cell of a
    // coordinate, so a pin within reach of a seed lies within the cells that
    // the seed's reach spans.
    m_cellsPerUnit = 1 / cell;
    const double perUnit = m_cellsPerUnit;
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_placed[i])
            continue;
        const Vector3& v = m_vectors[i];
        const std::uint64_t key = packCell(cellOf(v[0] * perUnit), cellOf(v[1] * perUnit), cellOf(v[2] * perUnit));
        std::size_t slot = slotOf(key, m_slotShift);
        while (m_slotKeys[slot] != 0 && m_slotKeys[slot] != key)
            slot = (slot + 1) & mask;
        if (m_slotKeys[slot] == 0) {
            m_slotKeys[slot] = key;
            m_slotCells[slot] = static_cast<int>(m_cellStart.size());
            m_cellStart.push_back(0);
        }
        const int found = m_slotCells[slot];
        m_pinCell[i] = found;
        ++m_cellStart[std::size_t(found)];
    }
    // Counts to starting offsets, with the end as the last entry.
    int offset = 0;
    for (int& start : m_cellStart) {
        const int count = start;
        start = offset;
        offset += count;
    }
    m_cellStart.push_back(offset);
    m_cellPins.resize(std::size_t(offset));
    m_cellVectors.resize(std::size_t(offset));
    m_cellFill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (m_pinCell[i] < 0)
            continue;
        const auto at = std::size_t(m_cellFill[std::size_t(m_pinCell[i])]++);
        m_cellPins[at] = static_cast<int>(i);
        m_cellVectors[at] = m_vectors[i];
    }
    // Filled: m_cellFill now marks where each cell's pins end, and the
    // clustering moves that end down as pins are taken.
}

int PinClusterer::findCell(std::uint64_t key) const {
    const std::size_t mask = m_slotKeys.size() - 1;
    for (std::size_t slot = slotOf(key, m_slotShift); m_slotKeys[slot] != 0; slot = (slot + 1) & mask)
        if (m_slotKeys[slot] == key)
            return m_slotCells[slot];
    return -1;
}

void PinClusterer::cluster(double radius, std::vector<PinCluster>& clusters) {
    std::size_t used = 0;
    // The next cluster to fill, reusing an earlier run's members storage.
    const auto nextCluster = [&]() -> PinCluster& {
        if (used == clusters.size())
            clusters.emplace_back();
        PinCluster& next = clusters[used++];
        next.members.clear();
        return next;
    };
    const auto single = [&](int index) {
        PinCluster& alone = nextCluster();
        const ClusterInput& input = m_inputs[std::size_t(index)];
        alone.center = input.point;
        alone.direction = m_vectors[std::size_t(index)];
        alone.members.push_back(index);
        alone.visitedCount = input.visited ? 1 : 0;
        alone.style = input.style;
    };
    const int n = static_cast<int>(m_inputs.size());

    if (!(radius > 0)) {
        for (int i = 0; i < n; ++i)
            single(i);
        clusters.resize(used);
        return;
    }

    // Cells twice the reach wide: the pins within reach of a seed lie in two
    // cells along each axis (three only when rounding widens the reach), so a
    // seed looks into eight cells rather than twenty-seven.
    const double chord = 2 * std::sin(std::min(std::numbers::pi, radius) * 0.5);
    const double cell = std::max(2 * chord, 0.000002);
    const double limit = chord * chord;
    // A hair more than the chord, so rounding never drops a cell in reach.
    const double reach = chord * (1 + 1e-9) + 1e-12;
    buildGrid(cell);
    const double perUnit = m_cellsPerUnit;

    m_taken.assign(m_inputs.size(), 0);
    for (int s : m_seeds) {
        if (m_taken[s])
            continue;
        if (!m_placed[s]) {
            m_taken[s] = 1;
            single(s);
            continue;
        }

        const Vector3& vs = m_vectors[s];
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = cellOf((vs[axis] - reach) * perUnit);
            high[axis] = cellOf((vs[axis] + reach) * perUnit);
        }
        PinCluster& cluster = nextCluster();
        std::vector<int>& members = cluster.members;
        for (int x = low[0]; x <= high[0]; ++x) {
            for (int y = low[1]; y <= high[1]; ++y) {
                for (int z = low[2]; z <= high[2]; ++z) {
                    const int found = findCell(packCell(x, y, z));
                    if (found < 0)
                        continue;
                    // A pin that joins leaves its cell's list (swapped with
                    // the last one still there), so no later seed reads it.
                    int& end = m_cellFill[std::size_t(found)];
                    for (int k = m_cellStart[std::size_t(found)]; k < end;) {
                        const int j = m_cellPins[std::size_t(k)];
                        const Vector3& vj = m_cellVectors[std::size_t(k)];
                        const double ex = vj[0] - vs[0];
                        const double ey = vj[1] - vs[1];
                        const double ez = vj[2] - vs[2];
                        if (m_taken[j] || !(ex * ex + ey * ey + ez * ez <= limit)) {
                            ++k;
                            continue;
                        }
                        m_taken[j] = 1;
                        members.push_back(j);
                        --end;
                        std::swap(m_cellPins[std::size_t(k)], m_cellPins[std::size_t(end)]);
                        std::swap(m_cellVectors[std::size_t(k)], m_cellVectors[std::size_t(end)]);
                    }
                }
            }
        }
        // The seed lies within its own reach, so the scan has taken it; this
        // only guards against a grid that missed it.
        if (!m_taken[s]) {
            m_taken[s] = 1;
            members.push_back(s);
        }
        sortSmall(members);

        Vector3 sum{0, 0, 0};
        int visitedCount = 0;
        m_styleCounts.clear();
        for (int m : members) {
            sum[0] += m_vectors[m][0];
            sum[1] += m_vectors[m][1];
            sum[2] += m_vectors[m][2];
            if (m_inputs[m].visited)
                ++visitedCount;
            const int style = m_inputs[m].style;
            const auto entry = std::find_if(m_styleCounts.begin(), m_styleCounts.end(),
                                            [style](const auto& e) { return e.first == style; });
            if (entry == m_styleCounts.end())
                m_styleCounts.emplace_back(style, 1);
            else
                ++entry->second;
        }

        if (members.size() == 1) {
            cluster.center = m_inputs[s].point;
            cluster.direction = m_vectors[s];
        } else {
            cluster.center = GeoPoint::fromUnitVector(sum);
            const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            cluster.direction = length >= 1e-12 ? Vector3{sum[0] / length, sum[1] / length, sum[2] / length}
                                                : cluster.center.unitVector(); // members that cancel out
        }
        cluster.visitedCount = visitedCount;
        cluster.style = majorityStyle(m_styleCounts);
    }
    clusters.resize(used);
}

} // namespace sitemere
