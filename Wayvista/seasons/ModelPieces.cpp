#include "Wayvista/seasons/ModelPieces.h"

#include "Wayvista/seasons/SeasonArt.h"
#include "platform/scene/Path2D.h"

namespace wayvista::pieces {

using namespace platform::scene;

MaterialPtr material(LightingModel lighting, double red, double green, double blue, double specularGrey,
                     std::optional<Vec3> emission) {
    MaterialPtr m = Material::make();
    m->lightingModel = lighting;
    m->diffuse.setColor(Vec4(float(red), float(green), float(blue), 1));
    m->specular.setColor(Vec4(float(specularGrey), float(specularGrey), float(specularGrey), 1));
    m->shininess = 0.35f;
    if (emission)
        m->emission.setColor(Vec4(*emission, 1));
    return m;
}

NodePtr add(Node& parent, const GeometryPtr& geometry, const MaterialPtr& material, const Vec3& position,
            const Vec3& scale, const Vec3& euler) {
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

GeometryPtr extruded(const QPainterPath& outline, double depth, double chamfer, std::optional<double> strokeWidth) {
    const QPainterPath filled = strokeWidth ? path2d::strokedOutline(outline, *strokeWidth) : outline;
    return Geometry::shape(filled, float(depth), float(chamfer), 0.002f);
}

} // namespace wayvista::pieces
