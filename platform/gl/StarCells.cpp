#include "platform/gl/StarCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::gl {

using scene::Vec3;

namespace {

// Patches per side of each face of a cube around the viewer: about 4° wide,
// small beside a view's 30° and more, and few enough to test every frame.
constexpr int kCellsPerSide = 16;

int cellOf(const Vec3& d) {
    const float ax = std::abs(d.x()), ay = std::abs(d.y()), az = std::abs(d.z());
    int face = 0;
    float u = 0, v = 0, major = 1;
    if (ax >= ay && ax >= az) {
        face = d.x() > 0 ? 0 : 1;
        major = ax, u = d.y(), v = d.z();
    } else if (ay >= az) {
        face = d.y() > 0 ? 2 : 3;
        major = ay, u = d.x(), v = d.z();
    } else {
        face = d.z() > 0 ? 4 : 5;
        major = az, u = d.x(), v = d.y();
    }
    const auto index = [major](float c) {
        const float t = major > 0 ? (c / major + 1) * 0.5f : 0.5f;
        return std::clamp(int(t * kCellsPerSide), 0, kCellsPerSide - 1);
    };
    return (face * kCellsPerSide + index(v)) * kCellsPerSide + index(u);
}

} // namespace

StarCells::StarCells(const std::vector<scene::Star>& stars) {
    constexpr int cellTotal = 6 * kCellsPerSide * kCellsPerSide;
    std::vector<int> cellOfStar(stars.size());
    std::vector<int> counts(cellTotal, 0);
    for (std::size_t i = 0; i < stars.size(); ++i)
        ++counts[std::size_t(cellOfStar[i] = cellOf(stars[i].direction))];
    // Counting sort: each patch's stars in a run, in the order they came.
    std::vector<int> starts(cellTotal + 1, 0);
    for (int c = 0; c < cellTotal; ++c)
        starts[std::size_t(c + 1)] = starts[std::size_t(c)] + counts[std::size_t(c)];
    m_order.resize(stars.size());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < stars.size(); ++i)
        m_order[std::size_t(next[std::size_t(cellOfStar[i])]++)] = std::uint32_t(i);
    for (int c = 0; c < cellTotal; ++c) {
        const int first = starts[std::size_t(c)], count = counts[std::size_t(c)];
        if (count == 0)
            continue;
        Vec3 sum;
        for (int k = first; k < first + count; ++k)
            sum += stars[m_order[std::size_t(k)]].direction;
        Cell cell;
        cell.axis = sum.length() > 0 ? sum.normalized() : stars[m_order[std::size_t(first)]].direction;
        float nearest = 1;
        for (int k = first; k < first + count; ++k)
            nearest =
                std::min(nearest, Vec3::dotProduct(cell.axis, stars[m_order[std::size_t(k)]].direction.normalized()));
        cell.radius = std::acos(std::clamp(nearest, -1.0f, 1.0f));
        cell.range = {first, count};
        m_cells.push_back(cell);
    }
}

std::vector<StarCells::Range> StarCells::visible(const scene::Mat4& viewProjection, float marginRadians) const {
    // The four sides of the view, as planes through the eye (the sky has no
    // position): a direction shows when it lies on the inner side of each.
    // Together they also shut out everything behind the eye.
    const QVector4D rows[4] = {viewProjection.row(0), viewProjection.row(1), viewProjection.row(2),
                               viewProjection.row(3)};
    std::array<Vec3, 4> normals;
    for (int i = 0; i < 4; ++i) {
        const QVector4D plane = i % 2 ? rows[3] - rows[i / 2] : rows[3] + rows[i / 2];
        const Vec3 n = plane.toVector3D();
        normals[std::size_t(i)] = n.length() > 0 ? n.normalized() : n;
    }
    std::vector<Range> ranges;
    for (const Cell& cell : m_cells) {
        // A cone reaches into a side's half of the sky unless its axis lies
        // further than its radius outside that side's plane.
        const float reach = std::sin(std::min(cell.radius + marginRadians, float(std::numbers::pi / 2)));
        const bool shows = std::all_of(normals.begin(), normals.end(),
                                       [&](const Vec3& n) { return Vec3::dotProduct(n, cell.axis) >= -reach; });
        if (!shows)
            continue;
        if (!ranges.empty() && ranges.back().first + ranges.back().count == cell.range.first)
            ranges.back().count += cell.range.count;
        else
            ranges.push_back(cell.range);
    }
    return ranges;
}

} // namespace platform::gl
