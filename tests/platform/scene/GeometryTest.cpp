#include <gtest/gtest.h>

#include "platform/scene/Geometry.h"
#include "platform/scene/Path2D.h"

#include <QFont>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

using namespace platform::scene;

namespace {

// Counts how often each directed edge appears once vertices at the same
// place are joined: a closed, consistently turned surface has every edge
// exactly once in each direction.
bool isClosed(const Mesh& mesh) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> weld(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        const auto key = std::make_tuple(std::lround(p.x() * 1e5), std::lround(p.y() * 1e5), std::lround(p.z() * 1e5));
        weld[i] = ids.try_emplace(key, int(ids.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (const auto& element : mesh.elements)
        for (std::size_t t = 0; t + 2 < element.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const int a = weld[element[t + k]], b = weld[element[t + (k + 1) % 3]];
                if (a != b)
                    ++edges[{a, b}];
            }
    for (const auto& [edge, count] : edges)
        if (count != 1 || edges.count({edge.second, edge.first}) == 0 || edges.at({edge.second, edge.first}) != 1)
            return false;
    return !edges.empty();
}

double signedVolume(const Mesh& mesh) {
    double volume = 0;
    for (const auto& element : mesh.elements)
        for (std::size_t t = 0; t + 2 < element.size(); t += 3) {
            const Vec3 a = mesh.positions[element[t]], b = mesh.positions[element[t + 1]],
                       c = mesh.positions[element[t + 2]];
            volume += Vec3::dotProduct(a, Vec3::crossProduct(b, c)) / 6.0;
        }
    return volume;
}

QPainterPath squareWithHole() {
    // The hole runs the other way round, so the non-zero rule leaves it open.
    QPainterPath path;
    path.moveTo(-1, -1);
    path.lineTo(1, -1);
    path.lineTo(1, 1);
    path.lineTo(-1, 1);
    path.closeSubpath();
    path.moveTo(0.5, 0);
    path2d::addArc(path, {0, 0}, 0.5, 0, -2 * M_PI + 1e-9, true);
    path.closeSubpath();
    return path;
}

} // namespace

TEST(SceneGeometry, PrimitivesAreClosedAndTurnedOutwards) {
    const std::pair<const char*, Mesh> cases[] = {
        {"box", meshes::box(1, 2, 3, 0)},           {"chamfered box", meshes::box(1, 2, 3, 0.3f)},
        {"sphere", meshes::sphere(1, 24)},          {"cylinder", meshes::cylinder(0.5f, 2, 8)},
        {"cone", meshes::cone(0, 0.5f, 1, 16)},     {"capsule", meshes::capsule(0.3f, 1.5f, 16)},
        {"torus", meshes::torus(1, 0.25f, 24, 12)},
    };
    for (const auto& [name, mesh] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(mesh.validate().isEmpty());
        EXPECT_TRUE(isClosed(mesh));
        EXPECT_GT(signedVolume(mesh), 0.0);
    }
    EXPECT_NEAR(signedVolume(meshes::box(1, 2, 3, 0)), 6.0, 1e-4);
    EXPECT_NEAR(signedVolume(meshes::sphere(1, 96)), 4.0 / 3.0 * M_PI, 0.02);
}

TEST(SceneGeometry, ExtrusionIsClosedWithAHole) {
    const Mesh mesh = meshes::extrusion(squareWithHole(), 0.4f, 0.0f, 0.002f);
    EXPECT_TRUE(isClosed(mesh));
    const double expected = (4.0 - M_PI * 0.25) * 0.4;
    EXPECT_NEAR(signedVolume(mesh), expected, 0.01);
}

TEST(SceneGeometry, ExtrusionFillsOverlapsByTheNonZeroRule) {
    QPainterPath path;
    path.addRect(0, 0, 2, 2);
    path.addRect(1, 1, 2, 2); // same direction: the overlap is filled once
    const Mesh mesh = meshes::extrusion(path, 1.0f, 0.0f, 0.002f);
    EXPECT_TRUE(isClosed(mesh));
    EXPECT_NEAR(signedVolume(mesh), 7.0, 1e-3);
}

TEST(SceneGeometry, ExtrusionClampsItsChamferToHalfTheDepth) {
    QPainterPath square;
    square.addRect(-1, -1, 2, 2);
    const Mesh clamped = meshes::extrusion(square, 0.2f, 5.0f, 0.002f);
    EXPECT_TRUE(isClosed(clamped));
    float minZ = 1, maxZ = -1, frontMaxX = 0;
    for (const Vec3& p : clamped.positions) {
        minZ = std::min(minZ, p.z());
        maxZ = std::max(maxZ, p.z());
        if (std::abs(p.z() - 0.1f) < 1e-6f)
            frontMaxX = std::max(frontMaxX, p.x());
    }
    EXPECT_FLOAT_EQ(minZ, -0.1f);
    EXPECT_FLOAT_EQ(maxZ, 0.1f);
    EXPECT_NEAR(frontMaxX, 0.9f, 1e-5f); // the face is inset by the clamped radius
    // Chamfered volume lies between the inset prism and the full one.
    const double volume = signedVolume(clamped);
    EXPECT_GT(volume, 1.8 * 1.8 * 0.2);
    EXPECT_LT(volume, 4.0 * 0.2);
}

TEST(SceneGeometry, CurvesAreFlattenedWithinTheTolerance) {
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 0.1, 0.1);
    const auto polygons = path2d::flatten(circle, 0.002);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_GE(polygons[0].size(), 8u);
    for (std::size_t i = 0; i < polygons[0].size(); ++i) {
        const QPointF mid = (polygons[0][i] + polygons[0][(i + 1) % polygons[0].size()]) / 2;
        EXPECT_LT(0.1 - std::hypot(mid.x(), mid.y()), 0.0021);
    }
}

TEST(SceneGeometry, TextAndStrokedOutlinesExtrude) {
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(0.3, 0.1);
    const Mesh stroke = meshes::extrusion(path2d::strokedOutline(line, 0.02), 0.01f, 0.002f, 0.002f);
    EXPECT_TRUE(isClosed(stroke));
    QFont font;
    font.setPixelSize(20);
    const Mesh text = meshes::extrusion(path2d::textPath("o8", font), 2.0f, 0.3f, 0.002f);
    EXPECT_TRUE(isClosed(text));
    EXPECT_GT(signedVolume(text), 0.0);
}

TEST(SceneGeometry, ARoundedEdgeGetsTheStepsTheFlatnessAsks) {
    QPainterPath square;
    square.addRect(0, 0, 0.2, 0.2);
    // The depths the walls step through: both faces, and a row between
    // each two steps of either rounding.
    const auto depths = [&square](float flatness) {
        std::set<float> zs;
        for (const Vec3& p : meshes::extrusion(square, 0.06f, 0.012f, flatness).positions)
            zs.insert(std::round(p.z() * 1e5f) / 1e5f);
        return zs.size();
    };
    // A step spanning a quarter circle strays 0.012 (1 - cos 45°) ≈ 0.0035.
    EXPECT_EQ(depths(0.004f), 4u);
    EXPECT_EQ(depths(0.002f), 6u);
    EXPECT_EQ(depths(0.00001f), 14u); // at most six steps a rounding
}

TEST(SceneGeometry, ArcsFollowTheClockwiseFlag) {
    QPainterPath path;
    path2d::addArc(path, {0, 0}, 1, 0, M_PI / 2, false);
    EXPECT_NEAR(path.currentPosition().y(), 1.0, 1e-9);
    EXPECT_GT(path.boundingRect().right(), 0.99); // the short way round
    QPainterPath other;
    other.moveTo(5, 5);
    path2d::addArc(other, {0, 0}, 1, 0, M_PI / 2, true);
    EXPECT_LT(other.boundingRect().left(), -0.99); // three quarters the other way
    EXPECT_EQ(other.elementAt(1).type, QPainterPath::LineToElement);
}

TEST(SceneGeometry, CustomSourcesAreCheckedAndCylindersChangeHeight) {
    using S = Geometry::Source;
    QString error;
    const auto good = Geometry::makeCustom({{S::Semantic::vertex, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}},
                                            {S::Semantic::texcoord, 2, {0, 0, 1, 0, 0, 1}},
                                            {S::Semantic::color, 4, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}}},
                                           {0, 1, 2}, &error);
    ASSERT_TRUE(good) << error.toStdString();
    EXPECT_EQ(good->mesh().colors[1], Vec4(0, 1, 0, 1));
    EXPECT_FALSE(Geometry::makeCustom({{S::Semantic::vertex, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}}}, {0, 1, 3}, &error));
    EXPECT_TRUE(error.contains("vertex 3"));
    EXPECT_FALSE(Geometry::makeCustom({{S::Semantic::vertex, 3, {0, 0, 0, 1}}}, {}, &error));
    EXPECT_FALSE(Geometry::makeCustom(
        {{S::Semantic::vertex, 3, {0, 0, 0}}, {S::Semantic::normal, 3, {0, 0, 1, 0, 0, 1}}}, {}, &error));

    const auto rein = Geometry::cylinder(0.01f, 1, 8);
    const auto before = rein->revision();
    rein->setCylinderHeight(2.5f);
    EXPECT_NE(rein->revision(), before);
    float top = 0;
    for (const Vec3& p : rein->mesh().positions)
        top = std::max(top, p.y());
    EXPECT_FLOAT_EQ(top, 1.25f);
}

// A mesh is refused for any coordinate that is not finite, wherever it lies,
// and for an index past the vertices in any element; the largest and the
// tiniest finite values pass.
TEST(SceneGeometry, AMeshWithACoordinateNotFiniteOrAnIndexTooFarIsRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int vertex; // which of the six vertices is changed
        int axis;
        float value;
        bool sound;
    } cases[] = {
        {5, 2, nan, false},
        {0, 0, inf, false},
        {3, 1, -inf, false},
        {2, 0, std::numeric_limits<float>::max(), true},
        {4, 1, -std::numeric_limits<float>::denorm_min(), true},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        for (int i = 0; i < 6; ++i)
            mesh.positions.emplace_back(float(i), float(i % 2), 1.0f);
        mesh.elements = {{0, 1, 2}, {3, 4, 5}};
        mesh.positions[size_t(c.vertex)][c.axis] = c.value;
        const QString problem = mesh.validate();
        EXPECT_EQ(problem.isEmpty(), c.sound) << c.vertex << " " << c.axis << " " << problem.toStdString();
        if (!c.sound) {
            EXPECT_TRUE(problem.contains("not finite")) << problem.toStdString();
        }
    }

    Mesh far;
    for (int i = 0; i < 6; ++i)
        far.positions.emplace_back(float(i), 0.0f, 0.0f);
    far.elements = {{0, 1, 2}, {3, 4, 6}};
    EXPECT_EQ(far.validate(), QStringLiteral("element 1 refers to vertex 6 of 6"));
}

// A geometry let go of gives its mesh back for new work only when nobody else
// holds it: one still held elsewhere keeps every vertex.
TEST(SceneGeometry, ReleasingAGeometryHandsItsMeshBackOnlyWhenNothingElseHoldsIt) {
    Mesh mesh;
    mesh.positions = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    mesh.elements = {{0, 1, 2}};
    auto alone = Geometry::makeMesh(mesh);
    ASSERT_TRUE(alone);
    const Vec3* storage = alone->mesh().positions.data();
    const Mesh back = Geometry::release(std::move(alone));
    EXPECT_FALSE(alone);
    EXPECT_EQ(back.positions.data(), storage);
    EXPECT_EQ(back.elements, mesh.elements);

    auto shared = Geometry::makeMesh(mesh);
    const auto holder = shared;
    EXPECT_TRUE(Geometry::release(std::move(shared)).positions.empty());
    EXPECT_EQ(holder->mesh().positions, mesh.positions);
    EXPECT_EQ(holder->mesh().elements, mesh.elements);
    EXPECT_TRUE(Geometry::release(nullptr).positions.empty());
}

// Quads built straight into a mesh: corners from the bottom left row by row,
// offsets from the centre as normals, two triangles each, and a mesh that
// passes the full check. A value that is not finite or out of single
// precision's reach, or a quad past the room made, refuses the mesh; fewer
// quads than the room made leave nothing else behind.
TEST(SceneGeometry, QuadsAreBuiltSoundOrNotAtAll) {
    const double centre[3] = {0, 0, 2};
    const double across[3] = {0.5, 0, 0};
    const double up[3] = {0, 0.25, 0};
    QuadBuilder two(2);
    two.add(centre, across, up, 0.1f, 0.2f, 0.3f, 0.4f);
    two.add(centre, up, across, 0, 0, 1, 1);
    const auto built = two.finish();
    ASSERT_TRUE(built);
    const Mesh& mesh = built->mesh();
    EXPECT_TRUE(mesh.validate().isEmpty());
    EXPECT_EQ(mesh.positions[0], Vec3(-0.5f, -0.25f, 2));
    EXPECT_EQ(mesh.positions[1], Vec3(0.5f, -0.25f, 2));
    EXPECT_EQ(mesh.positions[2], Vec3(-0.5f, 0.25f, 2));
    EXPECT_EQ(mesh.positions[3], Vec3(0.5f, 0.25f, 2));
    EXPECT_EQ(mesh.normals[0], Vec3(-0.5f, -0.25f, 0));
    EXPECT_EQ(mesh.normals[3], Vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(mesh.texcoords[0], Vec2(0.1f, 0.4f));
    EXPECT_EQ(mesh.texcoords[3], Vec2(0.3f, 0.2f));
    EXPECT_EQ(mesh.elements, (std::vector<std::vector<std::uint32_t>>{{0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6}}));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int vector; // 0 centre, 1 across, 2 up
        int axis;
        double value;
        bool sound;
    } cases[] = {
        {0, 2, nan, false},  {1, 0, inf, false},
        {2, 1, -inf, false}, {0, 0, 2e30, false}, // farther than a quad may reach
        {1, 2, 1e29, true},
    };
    for (const auto& c : cases) {
        double vectors[3][3] = {{0, 0, 2}, {0.5, 0, 0}, {0, 0.25, 0}};
        vectors[c.vector][c.axis] = c.value;
        QuadBuilder builder(2);
        builder.add(centre, across, up, 0, 0, 1, 1);
        builder.add(vectors[0], vectors[1], vectors[2], 0, 0, 1, 1);
        EXPECT_EQ(bool(builder.finish()), c.sound) << c.vector << " " << c.axis << " " << c.value;
    }

    QuadBuilder full(1);
    full.add(centre, across, up, 0, 0, 1, 1);
    full.add(centre, across, up, 0, 0, 1, 1);
    EXPECT_FALSE(full.finish());
    EXPECT_FALSE(QuadBuilder(3).finish());

    // Room for three in the storage of a larger mesh, and one quad added.
    Mesh storage = mesh;
    storage.colors.assign(storage.positions.size(), Vec4(1, 1, 1, 1));
    storage.elements.push_back({0, 1, 2});
    QuadBuilder one(3, std::move(storage));
    one.add(centre, across, up, 0, 0, 1, 1);
    const auto single = one.finish();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->mesh().positions.size(), 4u);
    EXPECT_EQ(single->mesh().normals.size(), 4u);
    EXPECT_EQ(single->mesh().texcoords.size(), 4u);
    EXPECT_TRUE(single->mesh().colors.empty());
    EXPECT_EQ(single->mesh().elements, (std::vector<std::vector<std::uint32_t>>{{0, 1, 3, 0, 3, 2}}));
    EXPECT_TRUE(single->mesh().validate().isEmpty());
}
