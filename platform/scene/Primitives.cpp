// Mesh builders for the built-in shapes. All are centred on the origin;
// round shapes have their axis along y and face outwards counter-clockwise.
#include "platform/scene/Geometry.h"

#include <cmath>

namespace platform::scene::meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a profile turned about the y axis.
struct ProfilePoint {
    // Distance from the axis. Exactly zero marks a ring shrunk to a point, which
    // appendRevolution() tests for.
    float radius;
    float y;
    Vec2 normal; // (radial, y)
    float v;
};

// Joins neighbouring rings of the profile into triangles in the mesh's first element, which must
// already exist. The profile must run from top to bottom along the outer side, or the faces turn
// inwards.
void appendRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(segments, 3);
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const ProfilePoint& p : profile) {
        // Each ring has one vertex more than it has segments. The last repeats the first position
        // with u = 1, so that the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * kPi * float(j) / float(segments);
            const float s = std::sin(theta), c = std::cos(theta);
            mesh.positions.emplace_back(p.radius * s, p.y, p.radius * c);
            mesh.normals.push_back(Vec3(p.normal.x() * s, p.normal.y(), p.normal.x() * c).normalized());
            mesh.texcoords.emplace_back(float(j) / float(segments), p.v);
        }
    }
    auto& indices = mesh.elements.front();
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = base + std::uint32_t(i) * stride + std::uint32_t(j);
            const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Rings that shrink to a point (poles, cone tips) need one triangle per quad.
            if (profile[i + 1].radius > 0.0f || profile[i].radius <= 0.0f)
                indices.insert(indices.end(), {a, c, d});
            // With a point above, a and b coincide and only {a, c, d} is left; with a point below,
            // c and d coincide and only {a, d, b} is.
            if (profile[i].radius > 0.0f)
                indices.insert(indices.end(), {a, d, b});
        }
    }
}

// Fans triangles around a centre vertex. The rim gets its own vertices instead of sharing the
// side's, because its normals point along the axis and the edge must stay sharp. A radius of zero,
// as at a cone's tip, adds nothing.
void appendCap(Mesh& mesh, float radius, float y, bool up, int segments) {
    if (radius <= 0.0f)
        return;
    segments = std::max(segments, 3);
    const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    const Vec3 normal(0, up ? 1.0f : -1.0f, 0);
    mesh.positions.emplace_back(0, y, 0);
    mesh.normals.push_back(normal);
    mesh.texcoords.emplace_back(0.5f, 0.5f);
    for (int j = 0; j <= segments; ++j) {
        const float theta = 2.0f * kPi * float(j) / float(segments);
        const float s = std::sin(theta), c = std::cos(theta);
        mesh.positions.emplace_back(radius * s, y, radius * c);
        mesh.normals.push_back(normal);
        mesh.texcoords.emplace_back(0.5f + 0.5f * s, 0.5f + (up ? -0.5f : 0.5f) * c);
    }
    auto& indices = mesh.elements.front();
    for (int j = 0; j < segments; ++j) {
        // Growing theta runs from +z towards +x, which is counter-clockwise seen from above, so
        // the lower cap swaps the two rim vertices to face down.
        const std::uint32_t a = centre + 1 + std::uint32_t(j), b = a + 1;
        if (up)
            indices.insert(indices.end(), {centre, a, b});
        else
            indices.insert(indices.end(), {centre, b, a});
    }
}

Mesh emptyMesh() {
    Mesh mesh;
    // The append helpers write to the first element, so it has to exist before they are called.
    mesh.elements.emplace_back();
    return mesh;
}

} // namespace

Mesh plane(float width, float height) {
    Mesh mesh = emptyMesh();
    const float w = width * 0.5f, h = height * 0.5f;
    // Corners run bottom left, bottom right, top left, top right, and the face looks along +z.
    // Texture v grows downwards, so the top left corner is (0, 0).
    mesh.positions = {{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}};
    mesh.normals.assign(4, Vec3(0, 0, 1));
    mesh.texcoords = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    mesh.elements.front() = {0, 1, 3, 0, 3, 2};
    return mesh;
}

Mesh sphere(float radius, int segmentCount) {
    Mesh mesh = emptyMesh();
    // Pole to pole is half a turn, so half as many rows give the same angle in both directions: 24
    // segments make 12 rows of 15 degrees. A sphere of 8 segments has 5 rings of 9 vertices and 48
    // triangles.
    const int rows = std::max(segmentCount / 2, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rows; ++i) {
        const float phi = kPi * 0.5f - kPi * float(i) / float(rows);
        profile.push_back(
            {radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i) / float(rows)});
    }
    // The cosine of a rounded π/2 is not exactly zero, and the pole test in appendRevolution()
    // needs an exact zero.
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    appendRevolution(mesh, profile, std::max(segmentCount, 3));
    return mesh;
}

Mesh cylinder(float radius, float height, int radialSegments) {
    return cone(radius, radius, height, radialSegments);
}

Mesh cone(float topRadius, float bottomRadius, float height, int radialSegments) {
    Mesh mesh = emptyMesh();
    const float h = height * 0.5f;
    // Perpendicular to the side in the (radial, y) plane. For a top radius of 0, a bottom radius
    // of 1 and a height of 2, the side runs along (1, -2) and the normal is (2, 1) normalized.
    // Equal radii give (1, 0), as a cylinder needs.
    const Vec2 slope = Vec2(height, bottomRadius - topRadius).normalized();
    appendRevolution(mesh, {{topRadius, h, slope, 0.0f}, {bottomRadius, -h, slope, 1.0f}}, radialSegments);
    appendCap(mesh, topRadius, h, true, radialSegments);
    appendCap(mesh, bottomRadius, -h, false, radialSegments);
    return mesh;
}

Mesh capsule(float capRadius, float height, int radialSegments) {
    Mesh mesh = emptyMesh();
    const float r = std::max(capRadius, 0.0f);
    // Half the length of the straight part, as the height includes both caps: height 4 with radius
    // 1 gives 1. A height below two radii leaves a plain sphere of the full radius.
    const float straight = std::max(height - 2.0f * r, 0.0f) * 0.5f;
    const float total = 2.0f * (straight + r);
    // A cap spans a quarter turn, so a quarter of the radial segments keeps the angular steps
    // alike.
    const int capRows = std::max(radialSegments / 4, 2);
    std::vector<ProfilePoint> profile;
    auto add = [&](float phi, float centreY) {
        const float y = centreY + r * std::sin(phi);
        // Texture v follows height, not distance along the surface: 0 at the top pole and 1 at the
        // bottom.
        profile.push_back(
            {r * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, total > 0 ? (straight + r - y) / total : 0.0f});
    };
    for (int i = 0; i <= capRows; ++i)
        add(kPi * 0.5f * (1.0f - float(i) / float(capRows)), straight);
    // The equator is added a second time at the lower centre; the band between the two equator
    // rings is the straight side.
    for (int i = 0; i <= capRows; ++i)
        add(-kPi * 0.5f * float(i) / float(capRows), -straight);
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    appendRevolution(mesh, profile, radialSegments);
    return mesh;
}

Mesh torus(float ringRadius, float pipeRadius, int ringSegments, int pipeSegments) {
    Mesh mesh = emptyMesh();
    pipeSegments = std::max(pipeSegments, 3);
    std::vector<ProfilePoint> profile;
    // The last ring repeats the first at v = 1, closing the pipe without a texture seam running
    // backwards. ringRadius should exceed pipeRadius, since a ring whose radius is zero or less is
    // treated as a point.
    for (int k = 0; k <= pipeSegments; ++k) {
        // Walking the pipe's circle downwards on its outer side keeps the
        // faces turned outwards.
        const float phi = kPi * 0.5f - 2.0f * kPi * float(k) / float(pipeSegments);
        profile.push_back({ringRadius + pipeRadius * std::cos(phi),
                           pipeRadius * std::sin(phi),
                           {std::cos(phi), std::sin(phi)},
                           float(k) / float(pipeSegments)});
    }
    appendRevolution(mesh, profile, ringSegments);
    return mesh;
}

namespace {

// Grid coordinates along one box axis: evenly spaced angles across the
// chamfer at both ends, flat in between.
std::vector<float> boxAxisValues(float half, float radius, int segments) {
    std::vector<float> values;
    auto push = [&](float v) {
        // Skips repeated values, which would make empty quads. When the radius is the whole half
        // extent, both chamfers meet at 0 and share that value; an axis of zero size ends up with
        // a single one.
        if (values.empty() || std::abs(values.back() - v) > 1e-7f)
            values.push_back(v);
    };
    if (radius <= 0.0f) {
        push(-half);
        push(half);
        return values;
    }
    const float inner = half - radius;
    for (int k = 0; k <= segments; ++k) {
        // The angle goes from 45 to 90 degrees, so the offset from the flat part falls from the
        // full radius to zero. Half 1, radius 0.2 and 2 segments give -1, about -0.883 and -0.8,
        // then the mirrored values. Each face covers half of the rounded edge, its neighbour the
        // other half.
        const float alpha = kPi * 0.25f + kPi * 0.25f * float(k) / float(segments);
        push(-inner - radius / std::tan(alpha));
    }
    for (int k = segments; k >= 0; --k) {
        const float alpha = kPi * 0.25f + kPi * 0.25f * float(k) / float(segments);
        push(inner + radius / std::tan(alpha));
    }
    return values;
}

} // namespace

Mesh box(float width, float height, float length, float chamferRadius, int chamferSegments) {
    Mesh mesh = emptyMesh();
    const Vec3 half(std::abs(width) * 0.5f, std::abs(height) * 0.5f, std::abs(length) * 0.5f);
    // The radius cannot exceed the smallest half extent, or the inner box would turn inside out.
    const float r = std::clamp(chamferRadius, 0.0f, std::min({half.x(), half.y(), half.z()}));
    const Vec3 inner = half - Vec3(r, r, r);
    const int segments = std::max(chamferSegments, 1);

    struct Face {
        Vec3 normal, u, v;
    };
    // In each row u x v equals the normal; the index order below relies on this to face outwards.
    const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    auto halfAlong = [&](const Vec3& axis) {
        // The axes are unit vectors along x, y or z, so this sum picks out a single half extent.
        return std::abs(axis.x()) * half.x() + std::abs(axis.y()) * half.y() + std::abs(axis.z()) * half.z();
    };
    auto& indices = mesh.elements.front();
    for (const Face& face : faces) {
        const float hu = halfAlong(face.u), hv = halfAlong(face.v), hn = halfAlong(face.normal);
        const std::vector<float> us = boxAxisValues(hu, r, segments);
        const std::vector<float> vs = boxAxisValues(hv, r, segments);
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (float b : vs) {
            for (float a : us) {
                const Vec3 q = face.normal * hn + face.u * a + face.v * b;
                // The nearest point of the inner box, which is the box shrunk by the radius on
                // every side. Moving out from it by the radius rounds edges and corners: with half
                // extents 1 and radius 0.2, the edge point (1, 0, 1) clamps to (0.8, 0, 0.8) and
                // ends near (0.941, 0, 0.941). On the flat middle the position does not change.
                const Vec3 clamped(std::clamp(q.x(), -inner.x(), inner.x()), std::clamp(q.y(), -inner.y(), inner.y()),
                                   std::clamp(q.z(), -inner.z(), inner.z()));
                const Vec3 d = q - clamped;
                Vec3 position = q, normal = face.normal;
                // Without a radius the face normal stays, so a plain box keeps sharp edges.
                if (r > 0.0f && d.length() > 1e-9f) {
                    normal = d.normalized();
                    position = clamped + normal * r;
                }
                mesh.positions.push_back(position);
                mesh.normals.push_back(normal);
                // Uses the grid coordinates from before rounding, so the texture spans the face
                // together with its share of the chamfer. v is flipped to put 0 at the upper edge,
                // and a zero extent avoids the division.
                mesh.texcoords.emplace_back(hu > 0 ? (a + hu) / (2 * hu) : 0.0f,
                                            hv > 0 ? 1.0f - (b + hv) / (2 * hv) : 0.0f);
            }
        }
        const auto nu = static_cast<std::uint32_t>(us.size());
        // Adding before comparing avoids unsigned wrap-around. An axis with one value yields no
        // quads, so a box of zero width keeps only its two x faces.
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                const std::uint32_t v00 = base + j * nu + i, v10 = v00 + 1, v01 = v00 + nu, v11 = v01 + 1;
                indices.insert(indices.end(), {v00, v10, v11, v00, v11, v01});
            }
        }
    }
    return mesh;
}

} // namespace platform::scene::meshes
