#include "Wayvista/globe/GlobeMesh.h"

#include <algorithm>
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

TangentFrame tangentFrame(const Vector3& c) {
    return frameAt(c);
}

namespace {

// The part of a picture's rectangle that a quad drawn in part shows.
inline TextureRect drawnPart(const TextureRect& uv, double drawn) {
    if (drawn >= 1)
        return uv;
    const float keep = float(drawn) * 0.5f;
    const float u = (uv.u0 + uv.u1) * 0.5f, v = (uv.v0 + uv.v1) * 0.5f;
    const float width = uv.u1 - uv.u0, height = uv.v1 - uv.v0;
    return {u - width * keep, v - height * keep, u + width * keep, v + height * keep};
}

// Pins go into the builder one by one, or two at once where neither lies at a
// pole: one in each lane of a vector of two doubles that takes the same steps
// as a pin by itself, so the pins come out exactly as they would one at a
// time, for fewer instructions.
struct PinWriter {
    platform::scene::QuadBuilder& builder;
    double lift;

    void write(const PinQuad& quad) {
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
        const double h = quad.size * 0.5 * std::min(quad.drawn, 1.0);
        const double centre[3] = {c[0] * lift, c[1] * lift, c[2] * lift};
        const double east[3] = {e[0] * h, e[1] * h, e[2] * h};
        const double north[3] = {n[0] * h, n[1] * h, n[2] * h};
        const TextureRect uv = drawnPart(quad.uv, quad.drawn);
        builder.add(centre, east, north, uv.u0, uv.v0, uv.u1, uv.v1);
    }

    using Lanes = double __attribute__((vector_size(16)));
    void write(const PinQuad& first, const PinQuad& second) {
        const Vector3& a = first.center;
        const Vector3& b = second.center;
        const Lanes cx{a[0], b[0]}, cy{a[1], b[1]}, cz{a[2], b[2]};
        const Lanes r2 = cx * cx + cz * cz;
        if (!(r2[0] >= 1e-12 && r2[1] >= 1e-12)) {
            write(first);
            write(second);
            return;
        }
        const Lanes inverse = Lanes{1, 1} / Lanes{std::sqrt(r2[0]), std::sqrt(r2[1])};
        const Lanes h = Lanes{first.size, second.size} * Lanes{0.5, 0.5} *
                        Lanes{std::min(first.drawn, 1.0), std::min(second.drawn, 1.0)};
        const Lanes lifts{lift, lift};
        const Lanes centre[3] = {cx * lifts, cy * lifts, cz * lifts};
        const Lanes east[3] = {cz * inverse * h, Lanes{0, 0} * h, -cx * inverse * h};
        const Lanes north[3] = {-cx * cy * inverse * h, r2 * inverse * h, -cy * cz * inverse * h};
        for (int lane = 0; lane < 2; ++lane) {
            const double laneCentre[3] = {centre[0][lane], centre[1][lane], centre[2][lane]};
            const double laneEast[3] = {east[0][lane], east[1][lane], east[2][lane]};
            const double laneNorth[3] = {north[0][lane], north[1][lane], north[2][lane]};
            const TextureRect uv = lane == 0 ? drawnPart(first.uv, first.drawn) : drawnPart(second.uv, second.drawn);
            builder.add(laneCentre, laneEast, laneNorth, uv.u0, uv.v0, uv.u1, uv.v1);
        }
    }
};

} // namespace

GeometryPtr pinQuads(const std::vector<PinQuad>& quads, double lift, platform::scene::Mesh storage) {
    if (quads.empty())
        return nullptr;
    // Straight into the mesh: the pins are laid out again at every zoom
    // level, and the storage lent by the mesh they replace is written over.
    const std::size_t count = quads.size();
    platform::scene::QuadBuilder builder(count, std::move(storage));
    PinWriter writer{builder, lift};
    std::size_t q = 0;
    for (; q + 1 < count; q += 2)
        writer.write(quads[q], quads[q + 1]);
    if (q < count)
        writer.write(quads[q]);
    return builder.finish();
}

} // namespace wayvista::globeMesh
