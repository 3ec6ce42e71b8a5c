#pragma once
// Vector, matrix and quaternion helpers on top of Qt's float types.
#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

namespace platform::scene {

using Vec2 = QVector2D;
using Vec3 = QVector3D;
using Vec4 = QVector4D;
using Mat4 = QMatrix4x4;
using Quat = QQuaternion;

// Euler angles (pitch x, yaw y, roll z) in radians. The rotation applies roll
// first, then yaw, then pitch: the matrix is Rx * Ry * Rz.
Quat quaternionFromEuler(const Vec3& euler);
Vec3 eulerFromQuaternion(const Quat& q);
Mat4 rotationMatrixFromEuler(const Vec3& euler);

// The smallest rotation turning unit vector `from` onto unit vector `to`. For
// opposite vectors it is a half turn about an axis perpendicular to `from`.
Quat shortestArc(const Vec3& from, const Vec3& to);

// A matrix from four columns.
Mat4 matrixFromColumns(const Vec4& c0, const Vec4& c1, const Vec4& c2, const Vec4& c3);

// Translation * rotation * scale.
Mat4 composeTransform(const Vec3& position, const Quat& orientation, const Vec3& scale);

struct DecomposedTransform {
    Vec3 position;
    Quat orientation;
    Vec3 scale{1, 1, 1};
};
// Splits a matrix without shear into its parts; a mirrored matrix gets a
// negative x scale.
DecomposedTransform decomposeTransform(const Mat4& m);

Vec3 transformPoint(const Mat4& m, const Vec3& p);
Vec3 transformDirection(const Mat4& m, const Vec3& d);

// The vector normalised, or `fallback` when it is shorter than `minLength`.
Vec3 normalizedOr(const Vec3& v, const Vec3& fallback, float minLength = 1e-12f);

} // namespace platform::scene
