/*
 * Exercises the node tree from single transforms up to what is drawn. Nodes get their place from
 * their parents, and the tests read it back through world positions, conversions between nodes and
 * projected points. Render lists are collected from a scene to see how visibility, opacity, order
 * and billboards come out, and advancing a scene drives the actions of its nodes. The last test
 * merges a subtree into one geometry and compares it with the separate parts.
 */
#include <gtest/gtest.h>

#include "platform/scene/RenderList.h"

#include <cmath>

using namespace platform::scene;

namespace {
// The tolerance is wider than rounding of a single value needs, since errors add up through
// chained matrices and trigonometry.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
    EXPECT_NEAR(a.z(), b.z(), tolerance);
}
} // namespace

TEST(SceneNode, WorldTransformsFollowTheHierarchy) {
    auto yaw = Node::make(), pitch = Node::make(), camera = Node::make();
    yaw->addChild(pitch);
    pitch->addChild(camera);
    yaw->setEulerAngles({0, float(M_PI / 2), 0});
    pitch->setEulerAngles({-float(M_PI / 4), 0, 0});
    camera->setPosition({0, 0, 2});
    // Pitch tips +z up by 45 degrees, yaw then turns it onto +x.
    expectNear(camera->worldPosition(), Vec3(std::sqrt(2.0f), std::sqrt(2.0f), 0));

    // The identity placed in the camera's space becomes the camera's own matrix seen from yaw.
    // Yaw's rotation therefore drops out and only the pitch remains: (0, 0, 2) becomes (0, √2,
    // √2).
    const Mat4 inYaw = yaw->convertTransform(Mat4(), camera.get());
    expectNear(inYaw.column(3).toVector3D(), Vec3(0, std::sqrt(2.0f), std::sqrt(2.0f)));
    // A null node stands for world space, so the camera's world position comes back as its own
    // origin.
    expectNear(camera->convertPosition(camera->worldPosition(), nullptr), Vec3(0, 0, 0));
}

TEST(SceneNode, WholeMatrixIsKeptUntilAPartChanges) {
    auto node = Node::make();
    // The columns are the images of the axes: x shrinks to half, y goes to z at double length, z
    // goes to -y. That is a quarter turn about x with scale (0.5, 2, 1), moved by (1, 2, 3).
    const Mat4 m = matrixFromColumns({0.5f, 0, 0, 0}, {0, 0, 2, 0}, {0, -1, 0, 0}, {1, 2, 3, 1});
    node->setTransform(m);
    // Exact equality holds only if the matrix is handed back as given, not rebuilt from rounded
    // parts.
    EXPECT_EQ(node->transform(), m);
    expectNear(node->scale(), Vec3(0.5f, 2, 1));
    // Changing one part must leave turn and scale alone, so a mapped point shifts by just the old
    // position.
    node->setPosition({0, 0, 0});
    expectNear(node->transform().map(Vec3(1, 1, 1)), m.map(Vec3(1, 1, 1)) - Vec3(1, 2, 3));
}

TEST(SceneNode, AddingMovesAChildAndRefusesCycles) {
    auto a = Node::make(), b = Node::make(), c = Node::make();
    a->addChild(c);
    // Adding to a second parent takes the child away from the first, so a node has one parent at a
    // time.
    b->addChild(c);
    EXPECT_TRUE(a->children().empty());
    EXPECT_EQ(c->parent(), b.get());
    // At this point b is the parent of c, so accepting it as a child would close a loop. A node
    // under itself is the shortest such loop.
    EXPECT_FALSE(c->addChild(b));
    EXPECT_FALSE(c->addChild(c));
    c->removeFromParent();
    EXPECT_TRUE(b->children().empty());
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(SceneNode, HiddenIsInheritedAndOpacityMultiplies) {
    Scene scene;
    auto camera = Node::make();
    camera->camera = std::make_shared<Camera>();
    auto outer = Node::make(), inner = Node::make(Geometry::plane(1, 1)), hiddenParent = Node::make(),
         hiddenChild = Node::make(Geometry::plane(1, 1));
    scene.rootNode()->addChild(outer);
    outer->addChild(inner);
    scene.rootNode()->addChild(hiddenParent);
    hiddenParent->addChild(hiddenChild);
    outer->opacity = 0.5f;
    inner->opacity = 0.4f;
    hiddenParent->hidden = true;
    // Only inner is left to draw: outer has no geometry but passes on its 0.5, giving 0.5 × 0.4 =
    // 0.2, while hiddenChild drops out through its parent although its own flag is unset.
    const RenderList list = collectRenderList(scene, *camera, {100, 100});
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].node, inner.get());
    EXPECT_FLOAT_EQ(list.meshes[0].opacity, 0.2f);
}

TEST(SceneNode, RenderingOrderSortsAndBillboardsFaceTheCamera) {
    Scene scene;
    auto camera = Node::make();
    camera->setEulerAngles({0.3f, 0.8f, 0});
    camera->setPosition({1, 2, 3});
    auto late = Node::make(Geometry::plane(1, 1)), early = Node::make(Geometry::plane(1, 1));
    late->renderingOrder = 10;
    early->renderingOrder = -1;
    early->constraints = {Constraint::billboard};
    early->setScale({2, 2, 2});
    early->setPosition({0.5f, 0, 0});
    // The node to be drawn later is added first, so tree order alone would give the wrong result.
    scene.rootNode()->addChild(late);
    scene.rootNode()->addChild(early);
    const RenderList list = collectRenderList(scene, *camera, {100, 100});
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].node, early.get());
    const Mat4& w = list.meshes[0].world;
    // The billboard takes over the camera's turn, so both z axes agree. Its scale of 2 and its
    // position must survive that, which the next two checks show.
    expectNear(w.mapVector(Vec3(0, 0, 1)).normalized(), camera->worldTransform().mapVector(Vec3(0, 0, 1)));
    EXPECT_NEAR(w.mapVector(Vec3(1, 0, 0)).length(), 2.0f, 1e-5f);
    expectNear(w.column(3).toVector3D(), Vec3(0.5f, 0, 0));
}

TEST(SceneNode, ProjectsAKnownPoint) {
    auto pov = Node::make();
    pov->camera = std::make_shared<Camera>();
    pov->camera->fieldOfView = 32;
    pov->setPosition({0, 0, 3.3f});
    const QSizeF size(800, 600);
    // The camera looks along -z at the origin, which lands in the middle of the 800 by 600 view.
    // Depth in front of the camera lies between 0 and 1.
    const auto centre = projectPoint(*pov, size, {0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), 400, 1e-3);
    EXPECT_NEAR(centre->y(), 300, 1e-3);
    EXPECT_GT(centre->z(), 0.0f);
    EXPECT_LT(centre->z(), 1.0f);
    // At the top edge of the 32 degree field, 3.3 units away.
    const auto top = projectPoint(*pov, size, {0, 3.3f * 0.2867453857588079f, 0});
    ASSERT_TRUE(top);
    // View coordinates run downwards, so the top edge is y = 0.
    EXPECT_NEAR(top->y(), 0, 1e-2);
    // The point at z = 5 lies behind the camera at 3.3 and has no projection.
    EXPECT_FALSE(projectPoint(*pov, size, {0, 0, 5}));

    // The 32 degrees now span the width, so the same offset taken sideways reaches the right edge
    // at x = 800.
    pov->camera->projectionDirection = Camera::ProjectionDirection::horizontal;
    const auto side = projectPoint(*pov, size, {3.3f * 0.2867453857588079f, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->x(), 800, 1e-2);
}

TEST(SceneNode, ScaleActionsRunInSequenceForever) {
    Scene scene;
    auto ring = Node::make();
    scene.rootNode()->addChild(ring);
    ring->runAction(Action::repeatForever(Action::sequence({Action::scaleTo(1.25f, 0.7), Action::scaleTo(0.9f, 0.7)})));
    scene.advance(0.35);
    // Halfway through the first action, from 1 to 1.25.
    EXPECT_NEAR(ring->scale().x(), 1.125f, 1e-5f);
    // This step crosses from one action to the next: 0.35 s finish the first and 0.35 s go into
    // the second, halfway from 1.25 to 0.9. Time left over at a boundary must be carried on, not
    // dropped.
    scene.advance(0.7);
    EXPECT_NEAR(ring->scale().y(), 1.075f, 1e-5f);
    scene.advance(0.7); // into the second round: 0.35 s towards 1.25 from 0.9
    EXPECT_NEAR(ring->scale().z(), 1.075f, 1e-5f);
    EXPECT_TRUE(ring->hasActions());
}

TEST(SceneNode, CloneSharesGeometryAndFlattenedCloneKeepsTheLook) {
    auto red = Material::make(), blue = Material::make();
    auto model = Node::make();
    auto body = Node::make(Geometry::box(1, 1, 1));
    body->geometry->setMaterials({red});
    auto arm = Node::make(Geometry::cylinder(0.1f, 1, 8));
    arm->geometry->setMaterials({blue});
    auto hand = Node::make(Geometry::sphere(0.2f, 12));
    hand->geometry->setMaterials({red});
    model->addChild(body);
    body->addChild(arm);
    arm->addChild(hand);
    model->setPosition({5, 5, 5});
    arm->setPosition({0.5f, 0.2f, 0});
    arm->setEulerAngles({0, 0, 1.0f});
    arm->setScale({1, 2, 1});
    hand->setPosition({0, 0.5f, 0});

    const NodePtr copy = model->clone();
    EXPECT_EQ(copy->children()[0]->geometry, body->geometry);

    const NodePtr flat = model->flattenedClone();
    ASSERT_TRUE(flat->geometry);
    // Three parts use two materials; red is shared by body and hand and appears once, in the order
    // first met.
    ASSERT_EQ(flat->geometry->materials().size(), 2u);
    EXPECT_EQ(flat->geometry->materials()[0], red);
    EXPECT_EQ(flat->geometry->materials()[1], blue);
    const Mesh& merged = flat->geometry->mesh();
    EXPECT_EQ(merged.triangleCount(), body->geometry->mesh().triangleCount() + arm->geometry->mesh().triangleCount() +
                                          hand->geometry->mesh().triangleCount());
    // Every original vertex lands where it was drawn before.
    std::size_t offset = 0;
    for (const NodePtr& part : {body, arm, hand}) {
        const auto& positions = part->geometry->mesh().positions;
        // Vertices are expected in the model's own space, without its position of (5, 5, 5), which
        // the flattened node keeps for itself. Baking it in as well would move the result twice.
        const Mat4 toModel = model->convertTransform(Mat4(), part.get());
        for (std::size_t i = 0; i < positions.size(); i += 7)
            expectNear(merged.positions[offset + i], toModel.map(positions[i]));
        // Parts follow one another in the merged mesh, parents before children, so each begins
        // where the previous one ended.
        offset += positions.size();
    }
    expectNear(flat->position(), model->position());
}
