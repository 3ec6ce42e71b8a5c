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

GeometryPtr pinQuads(const std::vector<PinQuad>& quads, double lift) {
    if (quads.empty())
        return nullptr;
    // Straight into the mesh, sized once: the pins are laid out again at
    // every zoom level.
    const std::size_t count = quads.size();
    platform::scene::Mesh mesh;
    mesh.positions.resize(count * 4);
    mesh.normals.resize(count * 4);
    mesh.texcoords.resize(count * 4);
    std::vector<std::uint32_t> indices(count * 6);
    platform::scene::Vec3* position = mesh.positions.data();
    platform::scene::Vec3* normal = mesh.normals.data();
    platform::scene::Vec2* texcoord = mesh.texcoords.data();
    std::uint32_t* index = indices.data();
    for (std::size_t q = 0; q < count; ++q) {
        const PinQuad& quad = quads[q];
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
        const double ex = e[0] * h, ey = e[1] * h, ez = e[2] * h;
        const double nx = n[0] * h, ny = n[1] * h, nz = n[2] * h;
        const double cx = c[0] * lift, cy = c[1] * lift, cz = c[2] * lift;
        // Corners from the bottom left, row by row.
        const double offsets[4][3] = {{-ex - nx, -ey - ny, -ez - nz},
                                      {ex - nx, ey - ny, ez - nz},
                                      {-ex + nx, -ey + ny, -ez + nz},
                                      {ex + nx, ey + ny, ez + nz}};
        const float uvs[4][2] = {{quad.uv.u0, quad.uv.v1},
                                 {quad.uv.u1, quad.uv.v1},
                                 {quad.uv.u0, quad.uv.v0},
                                 {quad.uv.u1, quad.uv.v0}};
        for (int k = 0; k < 4; ++k) {
            const double* o = offsets[k];
            *position++ = platform::scene::Vec3(float(cx + o[0]), float(cy + o[1]), float(cz + o[2]));
            *normal++ = platform::scene::Vec3(float(o[0]), float(o[1]), float(o[2]));
            *texcoord++ = platform::scene::Vec2(uvs[k][0], uvs[k][1]);
        }
        const auto b = std::uint32_t(q * 4);
        for (const std::uint32_t corner : {b, b + 1, b + 3, b, b + 3, b + 2})
            *index++ = corner;
    }
    mesh.elements.push_back(std::move(indices));
    return Geometry::makeMesh(std::move(mesh));
}

} // namespace wayvista::globeMesh
