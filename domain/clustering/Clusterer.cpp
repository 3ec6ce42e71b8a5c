#include "domain/clustering/Clusterer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sitemere {

namespace {

bool isFinite(const Vector3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

Clusterer::Key keyOf(const Vector3& v, double cell) {
    // |component| <= 1 and cell >= 2e-6, so every quotient fits an int.
    return {static_cast<int>(std::floor(v[0] / cell)), static_cast<int>(std::floor(v[1] / cell)),
            static_cast<int>(std::floor(v[2] / cell))};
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
    std::size_t slotCount = 16;
    while (slotCount < 2 * n)
        slotCount *= 2;
    const std::size_t mask = slotCount - 1;
    m_slots.assign(slotCount, Slot{});
    m_pinCell.assign(n, -1);
    m_cellStart.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_placed[i])
            continue;
        const Clusterer::Key key = keyOf(m_vectors[i], cell);
        std::size_t slot = Clusterer::KeyHash{}(key) & mask;
        while (m_slots[slot].cell >= 0 && !(m_slots[slot].key == key))
            slot = (slot + 1) & mask;
        if (m_slots[slot].cell < 0) {
            m_slots[slot] = {key, static_cast<int>(m_cellStart.size())};
            m_cellStart.push_back(0);
        }
        m_pinCell[i] = m_slots[slot].cell;
        ++m_cellStart[std::size_t(m_pinCell[i])];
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

int PinClusterer::findCell(const Clusterer::Key& key) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = Clusterer::KeyHash{}(key) & mask; m_slots[slot].cell >= 0; slot = (slot + 1) & mask)
        if (m_slots[slot].key == key)
            return m_slots[slot].cell;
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
        // |v| <= 1 and cell >= 2e-6, so every quotient fits an int.
        const auto low = [&](int axis) { return static_cast<int>(std::floor((vs[axis] - reach) / cell)); };
        const auto high = [&](int axis) { return static_cast<int>(std::floor((vs[axis] + reach) / cell)); };
        PinCluster& cluster = nextCluster();
        std::vector<int>& members = cluster.members;
        for (int x = low(0); x <= high(0); ++x) {
            for (int y = low(1); y <= high(1); ++y) {
                for (int z = low(2); z <= high(2); ++z) {
                    const int found = findCell({x, y, z});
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
                        members.push_back(j);
                        --end;
                        std::swap(m_cellPins[std::size_t(k)], m_cellPins[std::size_t(end)]);
                        std::swap(m_cellVectors[std::size_t(k)], m_cellVectors[std::size_t(end)]);
                    }
                }
            }
        }
        if (std::find(members.begin(), members.end(), s) == members.end())
            members.push_back(s);
        std::sort(members.begin(), members.end());

        Vector3 sum{0, 0, 0};
        int visitedCount = 0;
        m_styleCounts.clear();
        for (int m : members) {
            m_taken[m] = 1;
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

        cluster.center = members.size() == 1 ? m_inputs[s].point : GeoPoint::fromUnitVector(sum);
        cluster.visitedCount = visitedCount;
        cluster.style = majorityStyle(m_styleCounts);
    }
    clusters.resize(used);
}

} // namespace sitemere
