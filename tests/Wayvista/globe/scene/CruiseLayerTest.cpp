/*
 * Checks the mesh, dash pattern and pins that a cruise layer builds from lists of routes. Most
 * cases pass routes through a small helper to the static ribbon builder and read the vertices back
 * by index, so they depend on its order: the whole glow pass, then the whole core pass, two
 * vertices per point. One case drives a live layer through repeated updates, and the last reads
 * the painted pictures directly.
 */
#include <gtest/gtest.h>

#include "Wayvista/globe/CruiseLayer.h"

using namespace wayvista;
using platform::scene::Vec3;
using Route = CruiseLayer::Route;
using Emphasis = CruiseLayer::Emphasis;

namespace {

const sitemere::Vector3 lisbon = sitemere::GeoPoint{38.7, -9.1}.unitVector();
const sitemere::Vector3 madeira = sitemere::GeoPoint{32.6, -16.9}.unitVector();
const sitemere::Vector3 canaries = sitemere::GeoPoint{28.1, -15.4}.unitVector();

bool near(const Vec3& a, const Vec3& b) {
    return (a - b).length() < 1e-6f;
}

platform::scene::GeometryPtr ribbons(const std::vector<Route>& routes) {
    return CruiseLayer::ribbonGeometry(routes, platform::scene::Material::make());
}

} // namespace

TEST(CruiseLayer, ATwoPointRouteIsOneGlowSegmentUnderOneCoreSegment) {
    const auto geometry = ribbons({{{lisbon, madeira}, false, Emphasis::selected}});
    ASSERT_TRUE(geometry);
    const auto& mesh = geometry->mesh();
    ASSERT_EQ(mesh.positions.size(), 8u);
    ASSERT_EQ(mesh.elements.size(), 1u);
    // Vertices 0 and 1 belong to the first point, 2 and 3 to the second, giving triangles 0-2-3
    // and 0-3-1. The core repeats the pattern from 4, and coming later in the same element it is
    // drawn over the glow.
    EXPECT_EQ(mesh.elements[0], (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5}));
    ASSERT_EQ(mesh.colors.size(), 8u);
    // Glow first: wide and faint; then the nearly white, opaque core.
    EXPECT_NEAR(mesh.normals[0].length(), 0.0065, 1e-7);
    EXPECT_FLOAT_EQ(mesh.colors[0].w(), 0.55f);
    // The normals carry the sideways offset, not a unit direction, so their length sets the width:
    // 0.0065 × 0.44 = 0.00286 for the core.
    EXPECT_NEAR(mesh.normals[4].length(), 0.00286, 1e-7);
    EXPECT_EQ(mesh.colors[4], QVector4D(1.0f, 0.86f, 1.0f, 1.0f));
    // The two vertices of a pair straddle the centre line just above the surface.
    EXPECT_NEAR(((mesh.positions[0] + mesh.positions[1]) / 2).length(), 1.0028, 1e-5);
    EXPECT_EQ(mesh.normals[0], -mesh.normals[1]);
}

TEST(CruiseLayer, RoutesWithoutTwoPointsDrawNothing) {
    EXPECT_FALSE(ribbons({}));
    EXPECT_FALSE(ribbons({{{lisbon}, true, Emphasis::normal}, {{}, false, Emphasis::dim}}));
    // The one-point route must leave no vertices behind, so index 0 already belongs to the dim
    // route.
    const auto one = ribbons({{{lisbon}, false, Emphasis::normal}, {{lisbon, madeira}, false, Emphasis::dim}});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->mesh().positions.size(), 8u);
    EXPECT_FLOAT_EQ(one->mesh().colors[0].w(), 0.1f);
    EXPECT_FLOAT_EQ(one->mesh().colors[4].w(), 0.38f);
}

TEST(CruiseLayer, DashedCoresRepeatAlongTheRouteAndSolidOnesDoNot) {
    const std::vector<sitemere::Vector3> points{lisbon, madeira, canaries};
    const auto dashed = ribbons({{points, true, Emphasis::normal}});
    const auto solid = ribbons({{points, false, Emphasis::normal}});
    const auto& d = dashed->mesh();
    const auto& s = solid->mesh();
    // 3 points × 2 vertices × 2 passes = 12: the glow takes 0 to 5, the core 6 to 11.
    ASSERT_EQ(d.texcoords.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(s.texcoords[i].x(), 0.25f);
        if (i < 6) { // the glow pass is never dashed
            EXPECT_FLOAT_EQ(d.texcoords[i].x(), 0.25f);
        }
    }
    // The straight chord between the points, in globe radii, not the arc over the surface.
    const double firstLeg =
        Vec3(float(madeira[0] - lisbon[0]), float(madeira[1] - lisbon[1]), float(madeira[2] - lisbon[2])).length();
    EXPECT_FLOAT_EQ(d.texcoords[6].x(), 0.0f);
    // The pattern repeats every 0.014 radii: this leg of about 0.153 spans roughly 11 repeats.
    EXPECT_NEAR(d.texcoords[8].x(), firstLeg / 0.014, 1e-3);
    EXPECT_GT(d.texcoords[10].x(), d.texcoords[8].x());
}

TEST(CruiseLayer, TwoEqualPointsFallBackToFixedDirections) {
    const sitemere::Vector3 front{0, 0, 1};
    // Equal points differ by zero, which gives no direction along the route to normalize.
    const auto geometry = ribbons({{{front, front}, false, Emphasis::normal}});
    ASSERT_TRUE(geometry);
    // Tangent (0, 0, 1) is parallel to the point, so the side is +x.
    EXPECT_TRUE(near(geometry->mesh().normals[1], Vec3(0.0065f, 0, 0)));

    const sitemere::Vector3 east{1, 0, 0};
    const auto other = ribbons({{{east, east}, false, Emphasis::normal}});
    // Side = (1, 0, 0) × (0, 0, 1) = (0, -1, 0).
    EXPECT_TRUE(near(other->mesh().normals[1], Vec3(0, -0.0065f, 0)));
}

TEST(CruiseLayer, UpdateReplacesBothGeometriesAndScaleReachesBothMaterials) {
    CruiseLayer layer;
    EXPECT_FALSE(layer.routesNode()->geometry);
    // Place pins draw at order 10, so routes go beneath them and port pins on top.
    EXPECT_EQ(layer.routesNode()->renderingOrder, 8);
    EXPECT_EQ(layer.pinsNode()->renderingOrder, 12);

    PinQuad pin{lisbon, 0.05, CruiseLayer::pinCell(1)};
    layer.update({{{lisbon, madeira}, true, Emphasis::normal}}, {pin});
    ASSERT_TRUE(layer.pinsNode()->geometry);
    EXPECT_EQ(layer.pinsNode()->geometry->materials().front(), layer.pinMaterial());
    EXPECT_EQ(layer.routesNode()->geometry->materials().front(), layer.routeMaterial());
    // Port pins sit above the place pins.
    const auto& corners = layer.pinsNode()->geometry->mesh().positions;
    // Corners 0 and 3 are diagonal, so their midpoint is the pin's centre; place pins sit at
    // 1.0035.
    EXPECT_NEAR(((corners[0] + corners[3]) / 2).length(), 1.0042, 1e-5);

    // An empty pin list must clear the earlier pins while the routes are rebuilt.
    layer.update({{{lisbon, madeira}, false, Emphasis::normal}}, {});
    EXPECT_FALSE(layer.pinsNode()->geometry);
    EXPECT_TRUE(layer.routesNode()->geometry);

    layer.setPinScale(2.5);
    EXPECT_EQ(layer.routeMaterial()->pinScale, 2.5f);
    EXPECT_EQ(layer.pinMaterial()->pinScale, 2.5f);
}

TEST(CruiseLayer, TexturesHaveTheirSizesAndShapes) {
    const QImage dash = CruiseLayer::dashImage();
    ASSERT_EQ(dash.size(), QSize(64, 32));
    EXPECT_GT(dash.pixelColor(10, 16).alpha(), 250); // middle of the dash
    EXPECT_LT(dash.pixelColor(10, 0).alpha(), 40);   // soft edge
    EXPECT_EQ(dash.pixelColor(39, 16).alpha(), 0);   // the gap
    const QImage& atlas = CruiseLayer::pinAtlas();
    ASSERT_EQ(atlas.size(), QSize(512, 128));
    // A dimmed cell is fainter than its bright twin.
    EXPECT_GT(atlas.pixelColor(64 + 35, 64).alpha(), atlas.pixelColor(256 + 64 + 35, 64).alpha());
    // Cell 2 spans columns 256 to 384; the half-texel inset keeps linear filtering from blending
    // in the neighbouring cell.
    EXPECT_EQ(CruiseLayer::pinCell(2), (TextureRect{256.5f / 512, 0.5f / 128, 383.5f / 512, 127.5f / 128}));
}
