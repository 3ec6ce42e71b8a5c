#pragma once
// Small steps for building the seasonal figures out of primitives: a
// material from the figure tables, and a piece added to its figure.
#include <QPainterPath>
#include <optional>

#include "platform/scene/Node.h"

namespace wayvista::pieces {

// A material with a diffuse sRGB colour, a grey specular and shininess 0.35.
platform::scene::MaterialPtr material(platform::scene::LightingModel lighting, double red, double green,
                                      double blue, double specularGrey,
                                      std::optional<platform::scene::Vec3> emission = std::nullopt);
inline platform::scene::MaterialPtr blinn(double red, double green, double blue, double specularGrey,
                                          std::optional<platform::scene::Vec3> emission = std::nullopt) {
    return material(platform::scene::LightingModel::blinn, red, green, blue, specularGrey, emission);
}
inline platform::scene::MaterialPtr lambert(double red, double green, double blue, double specularGrey) {
    return material(platform::scene::LightingModel::lambert, red, green, blue, specularGrey);
}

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
// the outline's stroke is extruded instead of its fill.
platform::scene::GeometryPtr extruded(const QPainterPath& outline, double depth, double chamfer = 0,
                                      std::optional<double> strokeWidth = std::nullopt);

} // namespace wayvista::pieces
