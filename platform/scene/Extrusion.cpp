// Extruded 2-D outlines: the non-zero fill of a path becomes front and back
// faces at z = +depth/2 and -depth/2 joined by walls, optionally rounded by a
// quarter-circle chamfer on both faces.
#include "platform/scene/Geometry.h"
#include "platform/scene/Path2D.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <deque>

namespace platform::scene::meshes {

namespace {

constexpr int kChamferSegments = 6;

struct TessPoint {
    double xyz[3];
    int index; // into the tessellation's point list
};

// Collects GLU output: either boundary loops or triangles.
struct Tessellation {
    std::deque<TessPoint> points;
    std::vector<std::vector<int>> loops;
    std::vector<int> triangles;
    bool failed = false;
};

#ifndef CALLBACK
#define CALLBACK
#endif

void CALLBACK onBegin(GLenum, void* data) {
    static_cast<Tessellation*>(data)->loops.emplace_back();
}
void CALLBACK onVertex(void* vertex, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    const int index = static_cast<TessPoint*>(vertex)->index;
    if (!t->loops.empty())
        t->loops.back().push_back(index);
    t->triangles.push_back(index);
}
void CALLBACK onEdgeFlag(GLboolean, void*) {}
void CALLBACK onEnd(void*) {}
void CALLBACK onError(GLenum, void* data) {
    static_cast<Tessellation*>(data)->failed = true;
}
void CALLBACK onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    t->points.push_back({{coords[0], coords[1], 0.0}, int(t->points.size())});
    *out = &t->points.back();
}

// Runs the tessellator over the loops; boundaryOnly gives the outline of the
// non-zero region as loops, otherwise triangles.
Tessellation tessellate(const std::vector<std::vector<QPointF>>& loops, bool boundaryOnly) {
    Tessellation t;
    for (const auto& loop : loops)
        for (const QPointF& p : loop) {
            t.points.push_back({{p.x(), p.y(), 0.0}, int(t.points.size())});
        }
    GLUtesselator* tess = gluNewTess();
    if (!tess) {
        t.failed = true;
        return t;
    }
    using Callback = void(CALLBACK*)();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&onBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&onEnd));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
    if (!boundaryOnly) // an edge flag callback makes GLU emit plain triangles
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, boundaryOnly ? GL_TRUE : GL_FALSE);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &t);
    std::size_t next = 0;
    for (const auto& loop : loops) {
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i < loop.size(); ++i, ++next)
            gluTessVertex(tess, t.points[next].xyz, &t.points[next]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (boundaryOnly)
        t.triangles.clear();
    else
        t.loops.clear();
    return t;
}

Vec2 leftNormal(const QPointF& a, const QPointF& b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return {0, 0};
    return Vec2(float(-d.y() / length), float(d.x() / length));
}

} // namespace

Mesh extrusion(const QPainterPath& path, float depth, float chamferRadius, float flatness) {
    Mesh mesh;
    mesh.elements.emplace_back();
    const auto raw = path2d::flatten(path, flatness);
    if (raw.empty())
        return mesh;
    // First the clean outline of the filled region: outer loops run
    // counter-clockwise, holes clockwise, and nothing crosses.
    const Tessellation outline = tessellate(raw, true);
    if (outline.failed)
        return mesh;
    std::vector<std::vector<QPointF>> loops;
    for (const auto& loop : outline.loops) {
        std::vector<QPointF> points;
        for (int index : loop) {
            const TessPoint& p = outline.points[std::size_t(index)];
            const QPointF q(p.xyz[0], p.xyz[1]);
            if (points.empty() || QLineF(points.back(), q).length() > 1e-9)
                points.push_back(q);
        }
        while (points.size() > 1 && QLineF(points.front(), points.back()).length() <= 1e-9)
            points.pop_back();
        // Points in the middle of a straight run would leave T-junctions
        // between the faces and the walls.
        std::vector<QPointF> corners;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF prev = points[(i + points.size() - 1) % points.size()],
                          next = points[(i + 1) % points.size()];
            const QPointF d1 = points[i] - prev, d2 = next - points[i];
            const double cross = d1.x() * d2.y() - d1.y() * d2.x();
            const double dot = d1.x() * d2.x() + d1.y() * d2.y();
            if (std::abs(cross) > 1e-12 * std::hypot(d1.x(), d1.y()) * std::hypot(d2.x(), d2.y()) || dot < 0)
                corners.push_back(points[i]);
        }
        if (corners.size() >= 3)
            loops.push_back(std::move(corners));
    }
    if (loops.empty())
        return mesh;

    const float halfDepth = std::abs(depth) * 0.5f;
    const float r = std::isfinite(chamferRadius) ? std::clamp(chamferRadius, 0.0f, halfDepth) : 0.0f;

    // Inward miter of every outline point, so chamfered faces shrink evenly.
    std::vector<Vec2> miters;
    std::vector<QPointF> flat;
    for (const auto& loop : loops) {
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 n1 = leftNormal(loop[(i + n - 1) % n], loop[i]);
            const Vec2 n2 = leftNormal(loop[i], loop[(i + 1) % n]);
            const float cosine = Vec2::dotProduct(n1, n2);
            Vec2 m = cosine > -0.9f ? (n1 + n2) / (1.0f + cosine) : n1;
            if (m.length() > 2.0f)
                m = m.normalized() * 2.0f; // the miter limit
            miters.push_back(m);
            flat.push_back(loop[i]);
        }
    }

    QRectF bounds;
    for (const auto& loop : loops)
        for (const QPointF& p : loop)
            bounds = bounds.isNull() ? QRectF(p, QSizeF(0, 0)) : bounds.united(QRectF(p, QSizeF(0, 0)));
    auto capUV = [&](const QPointF& p) {
        return Vec2(bounds.width() > 0 ? float((p.x() - bounds.left()) / bounds.width()) : 0.0f,
                    bounds.height() > 0 ? float(1.0 - (p.y() - bounds.top()) / bounds.height()) : 0.0f);
    };

    // Faces: the outline moved inwards by the chamfer, triangulated once and
    // used for both sides. Triangulating the moved outline keeps the faces
    // flush with the walls even where loops touch.
    auto inset = [](const QPointF& p, const Vec2& miter, float amount) {
        return Vec2(float(p.x()) + miter.x() * amount, float(p.y()) + miter.y() * amount);
    };
    std::vector<std::vector<QPointF>> faceLoops;
    {
        std::size_t next = 0;
        for (const auto& loop : loops) {
            faceLoops.emplace_back();
            for (std::size_t i = 0; i < loop.size(); ++i, ++next) {
                const Vec2 q = inset(loop[i], miters[next], r);
                faceLoops.back().emplace_back(q.x(), q.y());
            }
        }
    }
    const Tessellation fill = tessellate(faceLoops, false);
    auto& indices = mesh.elements.front();
    if (!fill.failed) {
        std::vector<Vec2> capPoints;
        for (std::size_t i = 0; i < fill.points.size(); ++i)
            capPoints.push_back(i < flat.size() ? inset(flat[i], miters[i], r)
                                                : Vec2(float(fill.points[i].xyz[0]), float(fill.points[i].xyz[1])));
        for (int side = 0; side < 2; ++side) {
            const bool front = side == 0;
            const float z = front ? halfDepth : -halfDepth;
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (const Vec2& q : capPoints) {
                mesh.positions.emplace_back(q.x(), q.y(), z);
                mesh.normals.emplace_back(0, 0, front ? 1.0f : -1.0f);
                mesh.texcoords.push_back(capUV(QPointF(q.x(), q.y())));
            }
            for (std::size_t t = 0; t + 2 < fill.triangles.size(); t += 3) {
                std::uint32_t a = base + std::uint32_t(fill.triangles[t]);
                std::uint32_t b = base + std::uint32_t(fill.triangles[t + 1]);
                std::uint32_t c = base + std::uint32_t(fill.triangles[t + 2]);
                const Vec2 pa = capPoints[a - base], pb = capPoints[b - base], pc = capPoints[c - base];
                const float area = (pb.x() - pa.x()) * (pc.y() - pa.y()) - (pc.x() - pa.x()) * (pb.y() - pa.y());
                if (std::abs(area) < 1e-14f)
                    continue; // collinear points: nothing to draw
                if ((area > 0) != front)
                    std::swap(b, c);
                indices.insert(indices.end(), {a, b, c});
            }
        }
    }

    // The wall profile from the front face to the back face: (inset, z, normal).
    struct Step {
        float inset, z;
        Vec2 normal; // (outward, z)
    };
    std::vector<Step> profile;
    if (r > 0.0f) {
        // The rounding gets as many steps as keep it within the flatness
        // of the outline's curves: a step spanning an angle a lies
        // r (1 - cos(a / 2)) inside the circle.
        const double halfStep = flatness > 0 && flatness < r ? std::acos(1.0 - double(flatness) / double(r)) : M_PI_4;
        const int chamferSegments = std::clamp(int(std::ceil(M_PI_4 / halfStep)), 1, kChamferSegments);
        for (int k = 0; k <= chamferSegments; ++k) {
            const float t = float(M_PI_2) * float(k) / float(chamferSegments);
            profile.push_back({r * (1 - std::sin(t)), halfDepth - r + r * std::cos(t), {std::sin(t), std::cos(t)}});
        }
        for (int k = (halfDepth - r > 1e-7f ? chamferSegments : chamferSegments - 1); k >= 0; --k) {
            const float t = float(M_PI_2) * float(k) / float(chamferSegments);
            profile.push_back({r * (1 - std::sin(t)), -(halfDepth - r + r * std::cos(t)), {std::sin(t), -std::cos(t)}});
        }
    } else {
        profile.push_back({0, halfDepth, {1, 0}});
        profile.push_back({0, -halfDepth, {1, 0}});
    }

    double perimeter = 0;
    for (const auto& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i)
            perimeter += QLineF(loop[i], loop[(i + 1) % loop.size()]).length();
    double travelled = 0;
    std::size_t offset = 0;
    for (const auto& loop : loops) {
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const QPointF a = loop[i], b = loop[j];
            const Vec2 outward = -leftNormal(a, b);
            const Vec2 ma = miters[offset + i], mb = miters[offset + j];
            const float u0 = perimeter > 0 ? float(travelled / perimeter) : 0.0f;
            travelled += QLineF(a, b).length();
            const float u1 = perimeter > 0 ? float(travelled / perimeter) : 0.0f;
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (std::size_t s = 0; s < profile.size(); ++s) {
                const Step& step = profile[s];
                const Vec3 normal =
                    Vec3(outward.x() * step.normal.x(), outward.y() * step.normal.x(), step.normal.y()).normalized();
                const float v = float(s) / float(profile.size() - 1);
                const Vec2 qa = inset(a, ma, step.inset), qb = inset(b, mb, step.inset);
                mesh.positions.emplace_back(qa.x(), qa.y(), step.z);
                mesh.positions.emplace_back(qb.x(), qb.y(), step.z);
                mesh.normals.push_back(normal);
                mesh.normals.push_back(normal);
                mesh.texcoords.emplace_back(u0, v);
                mesh.texcoords.emplace_back(u1, v);
            }
            for (std::uint32_t s = 0; s + 1 < profile.size(); ++s) {
                const std::uint32_t ai = base + 2 * s, bi = ai + 1, an = ai + 2, bn = ai + 3;
                indices.insert(indices.end(), {ai, an, bn, ai, bn, bi});
            }
        }
        offset += n;
    }
    return mesh;
}

} // namespace platform::scene::meshes
