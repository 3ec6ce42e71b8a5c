#pragma once
// Small steps for building the seasonal figures out of primitives: a
// material from the figure tables, and a piece added to its figure.
#include <QPainterPath>
#include <optional>

#include "platform/scene/Node.h"

namespace wayvista::pieces {

// A material with a diffuse sRGB colour, a grey specular and shininess 0.35.
platform::scene::MaterialPtr material(platform::scene::LightingModel lighting, double red, double green, double blue,
                                      double specularGrey,
                                      std::optional<platform::scene::Vec3> emission = std::nullopt);
inline platform::scene::MaterialPtr blinn(double red, double green, double blue, double specularGrey,
                                          std::optional<platform::scene::Vec3> emission = std::nullopt) {
    return material(platform::scene::LightingModel::blinn, red, green, blue, specularGrey, emission);
}
inline platform::scene::MaterialPtr lambert(double red, double green, double blue, double specularGrey) {
    return material(platform::scene::LightingModel::lambert, red, green, blue, specularGrey);
}

// The sleigh team is drawn some 50 to 60 points to a unit of its model
// space, whatever the zoom: a round piece of a figure gets as many sides
// as keep its outline within a quarter point of a true circle there, and
// no more, since every triangle costs a software renderer in every frame.
int roundSides(double radius);
// Spheres, capsules and tori of a figure, with those sides; `largest` is
// the piece's radius times the largest scale its node gives it.
platform::scene::GeometryPtr sphere(float radius, float largest = 0);
platform::scene::GeometryPtr capsule(float radius, float height);
platform::scene::GeometryPtr torus(float ringRadius, float pipeRadius);
platform::scene::GeometryPtr cylinder(float radius, float height);
platform::scene::GeometryPtr cone(float topRadius, float bottomRadius, float height);
// A box whose rounded edges get those sides too.
platform::scene::GeometryPtr box(float width, float height, float length, float chamferRadius = 0);
// How far a figure's flattened curves may stray from the true ones.
constexpr double figureFlatness = 0.004;

// A node with the geometry, which gets the one material, added to `parent`.
platform::scene::NodePtr add(platform::scene::Node& parent, const platform::scene::GeometryPtr& geometry,
                             const platform::scene::MaterialPtr& material, const platform::scene::Vec3& position,
                             const platform::scene::Vec3& scale = {1, 1, 1},
                             const platform::scene::Vec3& euler = {0, 0, 0});
// The same, centred between a and b with its y axis from a to b.
platform::scene::NodePtr addBetween(platform::scene::Node& parent, const platform::scene::GeometryPtr& geometry,
                                    const platform::scene::MaterialPtr& material, const platform::scene::Vec3& a,
                                    const platform::scene::Vec3& b);

// An outline (y up) extruded `depth` deep about z = 0; with a stroke width
// the outline's stroke is extruded instead of its fill. Its curves stray
// from the true ones by at most `flatness` (none: 0.002, and a stroke's by
// a five-hundredth of its width).
platform::scene::GeometryPtr extruded(const QPainterPath& outline, double depth, double chamfer = 0,
                                      std::optional<double> strokeWidth = std::nullopt,
                                      std::optional<double> flatness = std::nullopt);

} // namespace wayvista::pieces
