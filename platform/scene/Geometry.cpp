#include "platform/scene/Geometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace platform::scene {

namespace {
std::uint64_t nextRevision() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}
} // namespace

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (const auto& element : elements)
        count += element.size() / 3;
    return count;
}

namespace {

// Whether every index is below `count` and every position finite, told by one
// pass over each without a branch per value (large meshes are made again as
// a person zooms); a mesh that fails is looked at again for its first fault.
bool plainlySound(const Mesh& mesh, std::size_t count) {
    for (const auto& element : mesh.elements) {
        if (element.size() % 3 != 0)
            return false;
        std::uint32_t highest = 0;
        for (const std::uint32_t index : element)
            highest = std::max(highest, index);
        if (!element.empty() && highest >= count)
            return false;
    }
    // The coordinates as one run of floats (as they go to the GPU), each
    // compared with the largest finite float: NaN and infinity fail.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    const float* coordinates = reinterpret_cast<const float*>(mesh.positions.data());
    const std::size_t coordinateCount = mesh.positions.size() * 3;
    int notFinite = 0;
    for (std::size_t i = 0; i < coordinateCount; ++i)
        notFinite |= int(!(std::abs(coordinates[i]) <= std::numeric_limits<float>::max()));
    return notFinite == 0;
}

} // namespace

QString Mesh::validate() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n)
        return QStringLiteral("normal count %1 differs from vertex count %2").arg(normals.size()).arg(n);
    if (!texcoords.empty() && texcoords.size() != n)
        return QStringLiteral("texture coordinate count %1 differs from vertex count %2").arg(texcoords.size()).arg(n);
    if (!colors.empty() && colors.size() != n)
        return QStringLiteral("colour count %1 differs from vertex count %2").arg(colors.size()).arg(n);
    if (plainlySound(*this, n))
        return {};
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (elements[e].size() % 3 != 0)
            return QStringLiteral("element %1 has %2 indices, not a multiple of 3").arg(e).arg(elements[e].size());
        for (std::uint32_t index : elements[e])
            if (index >= n)
                return QStringLiteral("element %1 refers to vertex %2 of %3").arg(e).arg(index).arg(n);
    }
    for (const Vec3& p : positions)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            return QStringLiteral("a vertex position is not finite");
    return {};
}

Geometry::Geometry(Kind kind, Mesh mesh) : m_kind(kind), m_mesh(std::move(mesh)), m_revision(nextRevision()) {}

std::shared_ptr<Geometry> Geometry::makeMesh(Mesh mesh, QString* error) {
    const QString problem = mesh.validate();
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return nullptr;
    }
    return std::make_shared<Geometry>(Kind::custom, std::move(mesh));
}

Mesh Geometry::release(std::shared_ptr<Geometry> geometry) {
    if (!geometry || geometry.use_count() != 1)
        return {};
    return std::move(geometry->m_mesh);
}

QuadBuilder::QuadBuilder(std::size_t count, Mesh storage) : m_mesh(std::move(storage)), m_count(count) {
    // Every vertex must be reachable by a 32-bit index.
    if (count > std::numeric_limits<std::uint32_t>::max() / 4) {
        m_count = 0;
        m_sound = false;
    }
    m_mesh.positions.resize(m_count * 4);
    m_mesh.normals.resize(m_count * 4);
    m_mesh.texcoords.resize(m_count * 4);
    m_mesh.colors.clear();
    m_mesh.elements.resize(1);
    m_mesh.elements.front().resize(m_count * 6);
}

std::shared_ptr<Geometry> QuadBuilder::finish() {
    if (!m_sound || m_added == 0)
        return nullptr;
    m_mesh.positions.resize(m_added * 4);
    m_mesh.normals.resize(m_added * 4);
    m_mesh.texcoords.resize(m_added * 4);
    m_mesh.elements.front().resize(m_added * 6);
    m_count = m_added = 0;
    return std::make_shared<Geometry>(Geometry::Kind::custom, std::move(m_mesh));
}

std::shared_ptr<Geometry> Geometry::makeCustom(const std::vector<Source>& sources,
                                               std::vector<std::uint32_t> triangleIndices, QString* error) {
    auto fail = [&](const QString& message) -> std::shared_ptr<Geometry> {
        if (error)
            *error = message;
        return nullptr;
    };
    Mesh mesh;
    for (const Source& source : sources) {
        const int c = source.components;
        if (c < 2 || c > 4)
            return fail(QStringLiteral("a source has %1 components").arg(c));
        if (source.data.size() % c != 0)
            return fail(QStringLiteral("a source of %1 floats is not a whole number of %2-vectors")
                            .arg(source.data.size())
                            .arg(c));
        const std::size_t count = source.data.size() / c;
        auto at = [&](std::size_t i, int k, float fallback) { return k < c ? source.data[i * c + k] : fallback; };
        switch (source.semantic) {
        case Source::Semantic::vertex:
            mesh.positions.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                mesh.positions[i] = Vec3(at(i, 0, 0), at(i, 1, 0), at(i, 2, 0));
            break;
        case Source::Semantic::normal:
            mesh.normals.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                mesh.normals[i] = Vec3(at(i, 0, 0), at(i, 1, 0), at(i, 2, 0));
            break;
        case Source::Semantic::texcoord:
            mesh.texcoords.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                mesh.texcoords[i] = Vec2(at(i, 0, 0), at(i, 1, 0));
            break;
        case Source::Semantic::color:
            mesh.colors.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                mesh.colors[i] = Vec4(at(i, 0, 0), at(i, 1, 0), at(i, 2, 0), at(i, 3, 1));
            break;
        }
    }
    mesh.elements.push_back(std::move(triangleIndices));
    return makeMesh(std::move(mesh), error);
}

bool Geometry::setMesh(Mesh mesh, QString* error) {
    const QString problem = mesh.validate();
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    m_mesh = std::move(mesh);
    m_revision = nextRevision();
    return true;
}

MaterialPtr Geometry::firstMaterial() {
    if (m_materials.empty())
        m_materials.push_back(Material::make());
    return m_materials.front();
}

MaterialPtr Geometry::materialForElement(std::size_t element) const {
    if (m_materials.empty())
        return nullptr;
    return m_materials[element % m_materials.size()];
}

void Geometry::setCylinderHeight(float height) {
    if (m_kind != Kind::cylinder || height == m_height)
        return;
    m_height = height;
    setMesh(meshes::cylinder(m_radius, m_height, m_segments));
}

namespace {
std::shared_ptr<Geometry> primitive(Geometry::Kind kind, Mesh mesh) {
    auto geometry = std::make_shared<Geometry>(kind, std::move(mesh));
    geometry->firstMaterial();
    return geometry;
}
} // namespace

std::shared_ptr<Geometry> Geometry::plane(float width, float height) {
    return primitive(Kind::plane, meshes::plane(width, height));
}
std::shared_ptr<Geometry> Geometry::box(float width, float height, float length, float chamferRadius) {
    return primitive(Kind::box, meshes::box(width, height, length, chamferRadius));
}
std::shared_ptr<Geometry> Geometry::sphere(float radius, int segmentCount) {
    return primitive(Kind::sphere, meshes::sphere(radius, segmentCount));
}
std::shared_ptr<Geometry> Geometry::cylinder(float radius, float height, int radialSegments) {
    auto geometry = primitive(Kind::cylinder, meshes::cylinder(radius, height, radialSegments));
    geometry->m_radius = radius;
    geometry->m_height = height;
    geometry->m_segments = radialSegments;
    return geometry;
}
std::shared_ptr<Geometry> Geometry::cone(float topRadius, float bottomRadius, float height, int radialSegments) {
    return primitive(Kind::cone, meshes::cone(topRadius, bottomRadius, height, radialSegments));
}
std::shared_ptr<Geometry> Geometry::capsule(float capRadius, float height, int radialSegments) {
    return primitive(Kind::capsule, meshes::capsule(capRadius, height, radialSegments));
}
std::shared_ptr<Geometry> Geometry::torus(float ringRadius, float pipeRadius, int ringSegments, int pipeSegments) {
    return primitive(Kind::torus, meshes::torus(ringRadius, pipeRadius, ringSegments, pipeSegments));
}
std::shared_ptr<Geometry> Geometry::shape(const QPainterPath& path, float extrusionDepth, float chamferRadius,
                                          float flatness) {
    return primitive(Kind::shape, meshes::extrusion(path, extrusionDepth, chamferRadius, flatness));
}

} // namespace platform::scene
