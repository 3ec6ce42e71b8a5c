/*
 * Checks the rotation and transform arithmetic that scene nodes build on, by comparing each result
 * with an independently composed one or by converting back. Vectors and matrices are compared
 * within a tolerance, because single precision makes a round trip inexact.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"

using namespace platform::scene;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
    EXPECT_NEAR(a.z(), b.z(), tolerance);
}

Mat4 axisRotation(float x, float y, float z, float radians) {
    Mat4 m;
    m.rotate(qRadiansToDegrees(radians), x, y, z);
    return m;
}

} // namespace

TEST(SceneMath, EulerAnglesTurnRollThenYawThenPitch) {
    const Vec3 cases[] = {{0.3f, 0, 0}, {0, 0.5f, 0}, {0, 0, -0.7f}, {-0.42f, -0.55f, 0.0f}, {0.2f, 1.1f, -2.4f}};
    for (const Vec3& euler : cases) {
        // Matrices apply right to left, so a vector is rolled about z first, then yawed about y,
        // then pitched about x.
        const Mat4 expected =
            axisRotation(1, 0, 0, euler.x()) * axisRotation(0, 1, 0, euler.y()) * axisRotation(0, 0, 1, euler.z());
        auto node = Node::make();
        node->setEulerAngles(euler);
        for (const Vec3& v : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0.3f, -0.4f, 0.8f)})
            expectNear(node->transform().map(v), expected.map(v));
        // Reading the angles back works because each yaw here stays within a quarter turn, where
        // one set of angles fits the rotation.
        expectNear(node->eulerAngles(), euler);
    }
}

TEST(SceneMath, ShortestArcTurnsOneVectorOntoAnother) {
    const std::pair<Vec3, Vec3> cases[] = {{{0, 1, 0}, {1, 0, 0}},
                                           {{0, 1, 0}, {0, 1, 0}},
                                           {{0, 1, 0}, {0, -1, 0}},
                                           {{1, 0, 0}, {-1, 0, 0}},
                                           {{0, 1, 0}, Vec3(0.2f, -0.5f, 0.7f).normalized()}};
    // Opposite vectors leave the turning axis open, so only the landing place is checked.
    for (const auto& [from, to] : cases) {
        const Quat q = shortestArc(from, to);
        expectNear(q.rotatedVector(from), to);
    }
}

TEST(SceneMath, DecomposingKeepsNonUniformScaleAndMirroring) {
    const Mat4 m = composeTransform({1, 2, 3}, quaternionFromEuler({0.2f, -0.4f, 0.9f}), {-0.5f, 2.0f, 3.0f});
    const DecomposedTransform parts = decomposeTransform(m);
    // The matrices are compared, not the parts: a mirroring can be moved to another axis by
    // changing the rotation with it.
    const Mat4 again = composeTransform(parts.position, parts.orientation, parts.scale);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.constData()[i], again.constData()[i], 1e-5f);
}
