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

TangentFrame tangentFrame(const Vector3& c) {
    const Vector3 up{0, 1, 0};
    const Vector3 across = vec::cross(up, c);
    const Vector3 east = vec::length(across) < 1e-6 ? Vector3{1, 0, 0} : vec::normalized(across);
    return {east, vec::normalized(vec::cross(c, east))};
}

GeometryPtr pinQuads(const std::vector<PinQuad>& quads, double lift) {
    if (quads.empty())
        return nullptr;
    // Straight into the mesh: the pins are laid out again at every zoom level.
    platform::scene::Mesh mesh;
    mesh.positions.reserve(quads.size() * 4);
    mesh.normals.reserve(quads.size() * 4);
    mesh.texcoords.reserve(quads.size() * 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(quads.size() * 6);
    for (const PinQuad& quad : quads) {
        const Vector3 centre = vec::scaled(quad.center, lift);
        const auto [e, n] = tangentFrame(quad.center);
        const double h = quad.size * 0.5;
        const auto b = std::uint32_t(mesh.positions.size());
        const Vector3 corners[4] = {vec::plus(vec::scaled(e, -1), vec::scaled(n, -1)),
                                    vec::plus(e, vec::scaled(n, -1)), vec::plus(vec::scaled(e, -1), n),
                                    vec::plus(e, n)};
        const float uvs[4][2] = {{quad.uv.u0, quad.uv.v1},
                                 {quad.uv.u1, quad.uv.v1},
                                 {quad.uv.u0, quad.uv.v0},
                                 {quad.uv.u1, quad.uv.v0}};
        for (int k = 0; k < 4; ++k) {
            const Vector3 offset = vec::scaled(corners[k], h);
            const Vector3 p = vec::plus(centre, offset);
            mesh.positions.emplace_back(float(p[0]), float(p[1]), float(p[2]));
            mesh.normals.emplace_back(float(offset[0]), float(offset[1]), float(offset[2]));
            mesh.texcoords.emplace_back(uvs[k][0], uvs[k][1]);
        }
        indices.insert(indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    mesh.elements.push_back(std::move(indices));
    return Geometry::makeMesh(std::move(mesh));
}

} // namespace wayvista::globeMesh
