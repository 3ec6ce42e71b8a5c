#pragma once
// Triangle meshes: custom ones from float sources and the built-in shapes.
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Material.h"
#include "platform/scene/Math.h"

namespace platform::scene {

// Vertex arrays plus triangle lists (one per element). Normals, texture
// coordinates and colours are either empty or as long as the positions.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> texcoords;
    std::vector<Vec4> colors; // RGBA, straight alpha
    std::vector<std::vector<std::uint32_t>> elements;

    std::size_t triangleCount() const;
    // Empty when consistent, else what is wrong.
    QString validate() const;
};

class Geometry {
public:
    enum class Kind { custom, plane, box, sphere, cylinder, cone, capsule, torus, shape };

    struct Source {
        enum class Semantic { vertex, normal, texcoord, color };
        Semantic semantic = Semantic::vertex;
        int components = 3; // 2, 3 or 4
        std::vector<float> data;
    };

    // A geometry from float sources and one triangle element. Returns null
    // with `error` set when the sources disagree or an index is out of range.
    static std::shared_ptr<Geometry> makeCustom(const std::vector<Source>& sources,
                                                std::vector<std::uint32_t> triangleIndices,
                                                QString* error = nullptr);
    static std::shared_ptr<Geometry> makeMesh(Mesh mesh, QString* error = nullptr);
    // Lets go of a geometry and hands back its mesh, whose storage a new mesh
    // can be built in, when nothing else holds the geometry; else (or for
    // none) an empty mesh, and the geometry stays as it is for its holders.
    static Mesh release(std::shared_ptr<Geometry> geometry);

    static std::shared_ptr<Geometry> plane(float width, float height);
    static std::shared_ptr<Geometry> box(float width, float height, float length, float chamferRadius = 0.0f);
    static std::shared_ptr<Geometry> sphere(float radius, int segmentCount = 48);
    static std::shared_ptr<Geometry> cylinder(float radius, float height, int radialSegments = 48);
    static std::shared_ptr<Geometry> cone(float topRadius, float bottomRadius, float height, int radialSegments = 48);
    static std::shared_ptr<Geometry> capsule(float capRadius, float height, int radialSegments = 48);
    static std::shared_ptr<Geometry> torus(float ringRadius, float pipeRadius, int ringSegments = 48, int pipeSegments = 24);
    // The filled path (non-zero rule) in the xy plane, extruded symmetrically
    // about z = 0. Curves are flattened to within `flatness`; the chamfer is
    // clamped to half the depth.
    static std::shared_ptr<Geometry> shape(const QPainterPath& path, float extrusionDepth,
                                           float chamferRadius = 0.0f, float flatness = 0.002f);

    Kind kind() const { return m_kind; }
    const Mesh& mesh() const { return m_mesh; }
    // Replaces the whole mesh; an inconsistent mesh is refused (returns false).
    bool setMesh(Mesh mesh, QString* error = nullptr);
    // Changes with every new mesh, so a renderer knows to upload again.
    std::uint64_t revision() const { return m_revision; }

    const std::vector<MaterialPtr>& materials() const { return m_materials; }
    void setMaterials(std::vector<MaterialPtr> materials) { m_materials = std::move(materials); }
    // The first material, made when the list is empty.
    MaterialPtr firstMaterial();
    // Element i uses material i modulo the list's length.
    MaterialPtr materialForElement(std::size_t element) const;

    // Cylinders keep their parameters; the height can change later.
    float cylinderRadius() const { return m_radius; }
    float cylinderHeight() const { return m_height; }
    void setCylinderHeight(float height);

    explicit Geometry(Kind kind, Mesh mesh);

private:
    Kind m_kind;
    Mesh m_mesh;
    std::uint64_t m_revision;
    std::vector<MaterialPtr> m_materials;
    float m_radius = 0.0f;
    float m_height = 0.0f;
    int m_segments = 0;
};

using GeometryPtr = std::shared_ptr<Geometry>;

// Mesh builders behind the shapes above; exposed for tests.
namespace meshes {
Mesh plane(float width, float height);
Mesh box(float width, float height, float length, float chamferRadius, int chamferSegments = 5);
Mesh sphere(float radius, int segmentCount);
Mesh cylinder(float radius, float height, int radialSegments);
Mesh cone(float topRadius, float bottomRadius, float height, int radialSegments);
Mesh capsule(float capRadius, float height, int radialSegments);
Mesh torus(float ringRadius, float pipeRadius, int ringSegments, int pipeSegments);
Mesh extrusion(const QPainterPath& path, float depth, float chamferRadius, float flatness);
} // namespace meshes

} // namespace platform::scene
