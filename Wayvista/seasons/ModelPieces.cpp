/*
 * Makes the materials, primitives and nodes from which figures are put together. The round
 * primitives take their number of sides from roundSides, which weighs a smooth outline against the
 * triangles it costs. add and addBetween then give a geometry its material, place it in a new node
 * and hang that under the parent, returning the node for further changes.
 */
#include "Wayvista/seasons/ModelPieces.h"

#include "Wayvista/seasons/SeasonArt.h"
#include "platform/scene/Path2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista::pieces {

using namespace platform::scene;

MaterialPtr material(LightingModel lighting, double red, double green, double blue, double specularGrey,
                     std::optional<Vec3> emission) {
    MaterialPtr m = Material::make();
    m->lightingModel = lighting;
    m->diffuse.setColor(Vec4(float(red), float(green), float(blue), 1));
    m->specular.setColor(Vec4(float(specularGrey), float(specularGrey), float(specularGrey), 1));
    m->shininess = 0.35f;
    // Without an emission the material keeps the one it was made with.
    if (emission)
        m->emission.setColor(Vec4(*emission, 1));
    return m;
}

NodePtr add(Node& parent, const GeometryPtr& geometry, const MaterialPtr& material, const Vec3& position,
            const Vec3& scale, const Vec3& euler) {
    // The material is set on the geometry itself, so a geometry passed in twice shows the later
    // material in both nodes.
    geometry->setMaterials({material});
    NodePtr node = Node::make(geometry);
    node->setPosition(position);
    node->setScale(scale);
    node->setEulerAngles(euler);
    parent.addChild(node);
    return node;
}

NodePtr addBetween(Node& parent, const GeometryPtr& geometry, const MaterialPtr& material, const Vec3& a,
                   const Vec3& b) {
    geometry->setMaterials({material});
    NodePtr node = Node::make(geometry);
    placeBetween(*node, a, b);
    parent.addChild(node);
    return node;
}

int roundSides(double radius) {
    // A side of a circle of radius r spanning 2π / n lies r (1 - cos(π / n))
    // inside it at its middle.
    constexpr double tolerance = 0.004;
    // Radii this small would take the arc cosine of zero or less; the negated test also sends NaN
    // here.
    if (!(radius > tolerance))
        return 6;
    // A radius of 0.05 gives acos(0.92), about 0.403, hence 8 sides; 0.5 gives 25. The cap of 48
    // takes over near 1.87, beyond which the outline strays further than the tolerance.
    const int sides = int(std::ceil(std::numbers::pi / std::acos(1 - tolerance / radius)));
    return std::clamp(sides, 6, 48);
}

GeometryPtr sphere(float radius, float largest) {
    // The larger of the two counts, so the default of 0 leaves the radius itself to decide.
    return Geometry::sphere(radius, roundSides(std::max(radius, largest)));
}

GeometryPtr capsule(float radius, float height) {
    return Geometry::capsule(radius, height, roundSides(radius));
}

GeometryPtr torus(float ringRadius, float pipeRadius) {
    // The ring's sides follow its outer edge, where they are longest.
    return Geometry::torus(ringRadius, pipeRadius, roundSides(ringRadius + pipeRadius), roundSides(pipeRadius));
}

GeometryPtr cylinder(float radius, float height) {
    return Geometry::cylinder(radius, height, roundSides(radius));
}

GeometryPtr cone(float topRadius, float bottomRadius, float height) {
    return Geometry::cone(topRadius, bottomRadius, height, roundSides(std::max(topRadius, bottomRadius)));
}

GeometryPtr box(float width, float height, float length, float chamferRadius) {
    // Zero, negative and NaN radii all give a plain box.
    if (!(chamferRadius > 0))
        return Geometry::box(width, height, length);
    // The box's steps each turn its edges through an eighth of a circle's worth.
    const int steps = std::max(1, (roundSides(chamferRadius) + 7) / 8);
    // The steps are rounded up: 8 sides give one, 9 give two.
    return Geometry::makeMesh(meshes::box(width, height, length, chamferRadius, steps));
}

GeometryPtr extruded(const QPainterPath& outline, double depth, double chamfer, std::optional<double> strokeWidth,
                     std::optional<double> flatness) {
    // A stroke first becomes an outline to fill, so both cases end in the same extrusion.
    const QPainterPath filled = strokeWidth ? path2d::strokedOutline(outline, *strokeWidth, flatness) : outline;
    return Geometry::shape(filled, float(depth), float(chamfer), float(flatness.value_or(0.002)));
}

} // namespace wayvista::pieces
