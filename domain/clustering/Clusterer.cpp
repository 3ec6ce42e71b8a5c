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
// table slot and the bitmap bit.
std::uint64_t hashOf(std::uint32_t key) { return key * 0x9e3779b97f4a7c15ULL; }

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
    m_visited.reserve(m_inputs.size());
    m_styles.reserve(m_inputs.size());
    for (const ClusterInput& input : m_inputs) {
        m_vectors.push_back(input.point.unitVector());
        m_placed.push_back(isFinite(m_vectors.back()));
        m_visited.push_back(input.visited);
        m_styles.push_back(input.style);
    }
    m_seeds.resize(m_inputs.size());
    for (int i = 0; i < n; ++i)
        m_seeds[i] = i;
    std::stable_partition(m_seeds.begin(), m_seeds.end(), [&](int i) { return m_inputs[i].visited; });
}

void PinClusterer::buildGrid(double cellsPerUnit) {
    const std::size_t n = m_inputs.size();
    int bits = 4;
    while ((std::size_t(1) << bits) < 2 * n)
        ++bits;
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    m_slotShift = 64 - bits;
    m_slots.assign(mask + 1, 0);
    // Eight bits a slot: a 64-bit word of the bitmap covers eight slots.
    m_occupiedShift = m_slotShift - 3;
    m_occupied.assign((mask + 1) / 8, 0);
    m_pinCell.assign(n, -1);
    m_cells.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_placed[i])
            continue;
        const Vector3& v = m_vectors[i];
        const std::uint32_t key =
            packCell(cellOf(v[0] * cellsPerUnit), cellOf(v[1] * cellsPerUnit), cellOf(v[2] * cellsPerUnit));
        const std::uint64_t hash = hashOf(key);
        const std::uint64_t bit = hash >> m_occupiedShift;
        m_occupied[bit >> 6] |= std::uint64_t(1) << (bit & 63);
        std::size_t slot = std::size_t(hash >> m_slotShift);
        while (m_slots[slot] != 0 && std::uint32_t(m_slots[slot] >> 32) != key)
            slot = (slot + 1) & mask;
        if (m_slots[slot] == 0) {
            m_slots[slot] = (std::uint64_t(key) << 32) | m_cells.size();
            m_cells.emplace_back();
        }
        const auto cell = std::uint32_t(m_slots[slot]);
        m_pinCell[i] = int(cell);
        ++m_cells[cell].end; // counted here, placed below
    }
    int offset = 0;
    for (Cell& cell : m_cells) {
        cell.begin = offset;
        offset += cell.end;
        cell.end = cell.begin;
    }
    // In list order, so each cell's pins are ascending.
    m_gridPins.resize(std::size_t(offset));
    for (std::size_t i = 0; i < n; ++i)
        if (m_pinCell[i] >= 0)
            m_gridPins[std::size_t(m_cells[std::size_t(m_pinCell[i])].end++)] = {m_vectors[i], int(i)};
}

PinClusterer::Cell* PinClusterer::findCell(std::uint32_t key) {
    const std::uint64_t hash = hashOf(key);
    const std::uint64_t bit = hash >> m_occupiedShift;
    if (!((m_occupied[bit >> 6] >> (bit & 63)) & 1))
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::size_t(hash >> m_slotShift); m_slots[slot] != 0; slot = (slot + 1) & mask)
        if (std::uint32_t(m_slots[slot] >> 32) == key)
            return &m_cells[std::uint32_t(m_slots[slot])];
    return nullptr;
}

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
        if (used == clusters.size())
            clusters.emplace_back();
        PinCluster& next = clusters[used++];
        next.members.clear();
        return next;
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
        clusters.resize(used);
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
                    Cell* cell = findCell(packCell(x, y, z));
                    if (!cell)
                        continue;
                    // The pins that join leave the cell; those that stay
                    // close up in their order, so no later seed reads a
                    // taken pin and each cell adds an ascending run. No
                    // branch on the distance: a pin is written to both
                    // places, and only one of them keeps it.
                    int* found = m_found.data() + foundCount;
                    int joined = 0;
                    int kept = cell->begin;
                    for (int k = cell->begin; k < cell->end; ++k) {
                        const GridPin candidate = m_gridPins[std::size_t(k)];
                        const double ex = candidate.vector[0] - vs[0];
                        const double ey = candidate.vector[1] - vs[1];
                        const double ez = candidate.vector[2] - vs[2];
                        const bool within = ex * ex + ey * ey + ez * ez <= limit;
                        found[joined] = candidate.pin;
                        joined += within;
                        m_gridPins[std::size_t(kept)] = candidate;
                        kept += !within;
                    }
                    cell->end = kept;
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
        m_styleCounts.clear();
        for (int m : members) {
            sum[0] += m_vectors[m][0];
            sum[1] += m_vectors[m][1];
            sum[2] += m_vectors[m][2];
            visitedCount += m_visited[m];
            const int style = m_styles[m];
            const auto entry = std::find_if(m_styleCounts.begin(), m_styleCounts.end(),
                                            [style](const auto& e) { return e.first == style; });
            if (entry == m_styleCounts.end())
                m_styleCounts.emplace_back(style, 1);
            else
                ++entry->second;
        }

        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        cluster.direction = length >= 1e-12 ? Vector3{sum[0] / length, sum[1] / length, sum[2] / length}
                                            : GeoPoint::fromUnitVector(sum).unitVector(); // members that cancel out
        cluster.lonePoint = {};
        cluster.visitedCount = visitedCount;
        cluster.style = majorityStyle(m_styleCounts);
    }
    clusters.resize(used);
}

} // namespace sitemere
