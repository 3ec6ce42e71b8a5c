#include "Wayvista/globe/GlobeMesh.h"

#include <cmath>

#include "Wayvista/globe/VectorMath.h"

namespace wayvista::globeMesh {

using platform::scene::Geometry;
using platform::scene::GeometryPtr;
using sitemere::Vector3;

Source makeSource(std::vector<float> floats, Source::Semantic semantic, int components) {
    Source source;
    source.semantic = semantic;
    source.components = components;
    source.data = std::move(floats);
    return source;
}

GeometryPtr sphere(int rows, int columns) {
    if (rows < 1 || columns < 1)
        return nullptr;
    std::vector<float> positions;
    std::vector<float> texcoords;
    positions.reserve(std::size_t(rows + 1) * std::size_t(columns + 1) * 3);
    texcoords.reserve(std::size_t(rows + 1) * std::size_t(columns + 1) * 2);
    for (int i = 0; i <= rows; ++i) {
        const double latitude = 90.0 - i * 180.0 / rows;
        for (int j = 0; j <= columns; ++j) {
            const double longitude = j * 360.0 / columns - 180.0;
            const Vector3 v = sitemere::GeoPoint{latitude, longitude}.unitVector();
            positions.insert(positions.end(), {float(v[0]), float(v[1]), float(v[2])});
            texcoords.insert(texcoords.end(), {float(j) / float(columns), float(i) / float(rows)});
        }
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(rows) * std::size_t(columns) * 6);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const auto o = std::uint32_t(i * (columns + 1) + j);
            const auto t = o + std::uint32_t(columns + 1);
            indices.insert(indices.end(), {o, t, t + 1, o, t + 1, o + 1});
        }
    }
    std::vector<float> normals = positions;
    return Geometry::makeCustom({makeSource(std::move(positions), Source::Semantic::vertex, 3),
                                 makeSource(std::move(normals), Source::Semantic::normal, 3),
                                 makeSource(std::move(texcoords), Source::Semantic::texcoord, 2)},
                                std::move(indices));
}

namespace {

// The tangent frame's arithmetic, inlined into the pin loop below.
inline TangentFrame frameAt(const Vector3& c) {
    const Vector3 up{0, 1, 0};
    const Vector3 across = vec::cross(up, c);
    const Vector3 east = vec::length(across) < 1e-6 ? Vector3{1, 0, 0} : vec::normalized(across);
    return {east, vec::normalized(vec::cross(c, east))};
}

} // namespace

TangentFrame tangentFrame(const Vector3& c) { return frameAt(c); }

namespace {

using platform::scene::Vec2;
using platform::scene::Vec3;

// Where a pin's corners go in the mesh's arrays, moved on pin by pin.
struct PinWriter {
    Vec3* position;
    Vec3* normal;
    Vec2* texcoord;
    std::uint32_t* index;
    std::uint32_t vertex = 0;

    // A pin's corners lie at its centre plus or minus the sum and the
    // difference of its half edges along east and north: from the bottom
    // left, row by row, −sum, +difference, −difference, +sum. Worked out in
    // double precision, stored in single.
    void write(const double centre[3], const double sum[3], const double difference[3], const TextureRect& uv) {
        position[0] = Vec3(float(centre[0] - sum[0]), float(centre[1] - sum[1]), float(centre[2] - sum[2]));
        position[1] = Vec3(float(centre[0] + difference[0]), float(centre[1] + difference[1]),
                           float(centre[2] + difference[2]));
        position[2] = Vec3(float(centre[0] - difference[0]), float(centre[1] - difference[1]),
                           float(centre[2] - difference[2]));
        position[3] = Vec3(float(centre[0] + sum[0]), float(centre[1] + sum[1]), float(centre[2] + sum[2]));
        const Vec3 s{float(sum[0]), float(sum[1]), float(sum[2])};
        const Vec3 d{float(difference[0]), float(difference[1]), float(difference[2])};
        normal[0] = -s;
        normal[1] = d;
        normal[2] = -d;
        normal[3] = s;
        texcoord[0] = Vec2(uv.u0, uv.v1);
        texcoord[1] = Vec2(uv.u1, uv.v1);
        texcoord[2] = Vec2(uv.u0, uv.v0);
        texcoord[3] = Vec2(uv.u1, uv.v0);
        const std::uint32_t b = vertex;
        index[0] = b;
        index[1] = b + 1;
        index[2] = b + 3;
        index[3] = b;
        index[4] = b + 3;
        index[5] = b + 2;
        position += 4;
        normal += 4;
        texcoord += 4;
        index += 6;
        vertex += 4;
    }

    // One pin by itself.
    void write(const PinQuad& quad, double lift) {
        const Vector3& c = quad.center;
        // The tangent frame with one root and one division: away from the
        // poles east is up × c = (cz, 0, −cx) over its length r, and north,
        // c × east, is (−cx·cy, r², −cy·cz) / r, of the unit length of c.
        TangentFrame frame;
        const double r2 = c[0] * c[0] + c[2] * c[2];
        if (r2 >= 1e-12) {
            const double inverse = 1 / std::sqrt(r2);
            frame = {{c[2] * inverse, 0, -c[0] * inverse},
                     {-c[0] * c[1] * inverse, r2 * inverse, -c[1] * c[2] * inverse}};
        } else {
            frame = frameAt(c); // east is +x at the poles
        }
        const auto& [e, n] = frame;
        const double h = quad.size * 0.5;
        double sum[3];
        double difference[3];
        double centre[3];
        for (int k = 0; k < 3; ++k) {
            const double along = e[size_t(k)] * h;
            const double up = n[size_t(k)] * h;
            sum[k] = along + up;
            difference[k] = along - up;
            centre[k] = c[size_t(k)] * lift;
        }
        write(centre, sum, difference, quad.uv);
    }

    // Two pins at once, one in each lane of a vector of two doubles that
    // takes the same steps as write(quad, lift): the pins come out exactly
    // as they would one at a time, for half the instructions.
    using Lanes = double __attribute__((vector_size(16)));
    void write(const PinQuad& first, const PinQuad& second, double lift) {
        const Vector3& a = first.center;
        const Vector3& b = second.center;
        const Lanes cx{a[0], b[0]}, cy{a[1], b[1]}, cz{a[2], b[2]};
        const Lanes r2 = cx * cx + cz * cz;
        if (!(r2[0] >= 1e-12 && r2[1] >= 1e-12)) {
            write(first, lift);
            write(second, lift);
            return;
        }
        const Lanes inverse = Lanes{1, 1} / Lanes{std::sqrt(r2[0]), std::sqrt(r2[1])};
        const Lanes e[3] = {cz * inverse, Lanes{0, 0}, -cx * inverse};
        const Lanes n[3] = {-cx * cy * inverse, r2 * inverse, -cy * cz * inverse};
        const Lanes h = Lanes{first.size, second.size} * Lanes{0.5, 0.5};
        const Lanes c[3] = {cx, cy, cz};
        Lanes sum[3];
        Lanes difference[3];
        Lanes centre[3];
        for (int k = 0; k < 3; ++k) {
            const Lanes along = e[k] * h;
            const Lanes up = n[k] * h;
            sum[k] = along + up;
            difference[k] = along - up;
            centre[k] = c[k] * Lanes{lift, lift};
        }
        for (int lane = 0; lane < 2; ++lane) {
            const double laneCentre[3] = {centre[0][lane], centre[1][lane], centre[2][lane]};
            const double laneSum[3] = {sum[0][lane], sum[1][lane], sum[2][lane]};
            const double laneDifference[3] = {difference[0][lane], difference[1][lane], difference[2][lane]};
            write(laneCentre, laneSum, laneDifference, lane == 0 ? first.uv : second.uv);
        }
    }
};

} // namespace

GeometryPtr pinQuads(const std::vector<PinQuad>& quads, double lift, platform::scene::Mesh storage) {
    if (quads.empty())
        return nullptr;
    // Straight into the mesh: the pins are laid out again at every zoom
    // level, and the storage lent by the mesh they replace is written over
    // in place (only what it lacks is allocated and cleared first).
    const std::size_t count = quads.size();
    platform::scene::Mesh mesh = std::move(storage);
    mesh.positions.resize(count * 4);
    mesh.normals.resize(count * 4);
    mesh.texcoords.resize(count * 4);
    mesh.colors.clear();
    mesh.elements.resize(1);
    std::vector<std::uint32_t>& indices = mesh.elements.front();
    indices.resize(count * 6);
    PinWriter writer{mesh.positions.data(), mesh.normals.data(), mesh.texcoords.data(), indices.data()};
    std::size_t q = 0;
    for (; q + 1 < count; q += 2)
        writer.write(quads[q], quads[q + 1], lift);
    if (q < count)
        writer.write(quads[q], lift);
    return Geometry::makeMesh(std::move(mesh));
}

} // namespace wayvista::globeMesh
