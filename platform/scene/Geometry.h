#pragma once
// Triangle meshes: custom ones from float sources and the built-in shapes.
#include <QPainterPath>
#include <QString>
#include <cmath>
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
                                                std::vector<std::uint32_t> triangleIndices, QString* error = nullptr);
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
    static std::shared_ptr<Geometry> torus(float ringRadius, float pipeRadius, int ringSegments = 48,
                                           int pipeSegments = 24);
    // The filled path (non-zero rule) in the xy plane, extruded symmetrically
    // about z = 0. Curves are flattened to within `flatness`; the chamfer is
    // clamped to half the depth.
    static std::shared_ptr<Geometry> shape(const QPainterPath& path, float extrusionDepth, float chamferRadius = 0.0f,
                                           float flatness = 0.002f);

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

// Flat quads written straight into a mesh, for a material with a pin scale
// (which grows each vertex along its normal): a quad's corners, from the
// bottom left row by row, lie at its centre minus or plus its half edges
// across and up, each corner's normal is its offset from the centre, and
// each quad is two triangles. Worked out in double precision, stored in
// single. What it makes is sound by construction, so it is not checked again
// as a whole: a quad out of single precision's reach (a value not finite, or
// its centre and half edges more than 1e30 long together) refuses the mesh.
class QuadBuilder {
  public:
    // Room for `count` quads in the storage of `storage`, whatever it holds
    // (only what it lacks is allocated and cleared first).
    explicit QuadBuilder(std::size_t count, Mesh storage = {});
    // The next quad, showing the texture from (u0, v0) at its top left to
    // (u1, v1) at its bottom right; quads past the count are refused.
    void add(const double centre[3], const double across[3], const double up[3], float u0, float v0, float u1,
             float v1) {
        if (m_added == m_count) {
            m_sound = false;
            return;
        }
        double sum[3];
        double difference[3];
        double extent = 0;
        for (int k = 0; k < 3; ++k) {
            sum[k] = across[k] + up[k];
            difference[k] = across[k] - up[k];
            extent += std::abs(centre[k]) + std::abs(across[k]) + std::abs(up[k]);
        }
        // Not finite fails too: NaN compares false.
        m_sound &= extent <= 1e30;
        const std::size_t v = m_added * 4;
        Vec3* position = m_mesh.positions.data() + v;
        position[0] = Vec3(float(centre[0] - sum[0]), float(centre[1] - sum[1]), float(centre[2] - sum[2]));
        position[1] =
            Vec3(float(centre[0] + difference[0]), float(centre[1] + difference[1]), float(centre[2] + difference[2]));
        position[2] =
            Vec3(float(centre[0] - difference[0]), float(centre[1] - difference[1]), float(centre[2] - difference[2]));
        position[3] = Vec3(float(centre[0] + sum[0]), float(centre[1] + sum[1]), float(centre[2] + sum[2]));
        const Vec3 s{float(sum[0]), float(sum[1]), float(sum[2])};
        const Vec3 d{float(difference[0]), float(difference[1]), float(difference[2])};
        Vec3* normal = m_mesh.normals.data() + v;
        normal[0] = -s;
        normal[1] = d;
        normal[2] = -d;
        normal[3] = s;
        Vec2* texcoord = m_mesh.texcoords.data() + v;
        texcoord[0] = Vec2(u0, v1);
        texcoord[1] = Vec2(u1, v1);
        texcoord[2] = Vec2(u0, v0);
        texcoord[3] = Vec2(u1, v0);
        std::uint32_t* index = m_mesh.elements.front().data() + m_added * 6;
        const auto b = std::uint32_t(v);
        index[0] = b;
        index[1] = b + 1;
        index[2] = b + 3;
        index[3] = b;
        index[4] = b + 3;
        index[5] = b + 2;
        ++m_added;
    }
    // The mesh of the quads added; null when one was refused or none added.
    std::shared_ptr<Geometry> finish();

  private:
    Mesh m_mesh;
    std::size_t m_count = 0;
    std::size_t m_added = 0;
    bool m_sound = true;
};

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
