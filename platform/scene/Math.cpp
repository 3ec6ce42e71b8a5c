#include "platform/scene/Math.h"

#include <cmath>

namespace platform::scene {

Quat quaternionFromEuler(const Vec3& euler) {
    const Quat rx = Quat::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(euler.x()));
    const Quat ry = Quat::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(euler.y()));
    const Quat rz = Quat::fromAxisAndAngle(0, 0, 1, qRadiansToDegrees(euler.z()));
    return (rx * ry * rz).normalized();
}

Mat4 rotationMatrixFromEuler(const Vec3& euler) {
    Mat4 m;
    m.rotate(quaternionFromEuler(euler));
    return m;
}

Vec3 eulerFromQuaternion(const Quat& q) {
    const QMatrix3x3 r = q.normalized().toRotationMatrix();
    // For R = Rx(a) Ry(b) Rz(c): R02 = sin b, R12 = -sin a cos b, R22 = cos a cos b,
    // R01 = -cos b sin c, R00 = cos b cos c.
    const float sinB = std::clamp(r(0, 2), -1.0f, 1.0f);
    const float b = std::asin(sinB);
    if (std::abs(sinB) < 0.99999f) {
        const float a = std::atan2(-r(1, 2), r(2, 2));
        const float c = std::atan2(-r(0, 1), r(0, 0));
        return {a, b, c};
    }
    // Gimbal lock: put the whole turn into pitch.
    const float a = std::atan2(r(2, 1), r(1, 1));
    return {a, b, 0.0f};
}

Quat shortestArc(const Vec3& from, const Vec3& to) {
    const Vec3 f = from.normalized();
    const Vec3 t = to.normalized();
    const float d = Vec3::dotProduct(f, t);
    if (d < -0.999999f) {
        Vec3 axis = Vec3::crossProduct(Vec3(1, 0, 0), f);
        if (axis.lengthSquared() < 1e-6f)
            axis = Vec3::crossProduct(Vec3(0, 1, 0), f);
        return Quat::fromAxisAndAngle(axis.normalized(), 180.0f);
    }
    const Vec3 c = Vec3::crossProduct(f, t);
    return Quat(1.0f + d, c).normalized();
}

Mat4 matrixFromColumns(const Vec4& c0, const Vec4& c1, const Vec4& c2, const Vec4& c3) {
    Mat4 m;
    m.setColumn(0, c0);
    m.setColumn(1, c1);
    m.setColumn(2, c2);
    m.setColumn(3, c3);
    return m;
}

Mat4 composeTransform(const Vec3& position, const Quat& orientation, const Vec3& scale) {
    const QMatrix3x3 r = orientation.normalized().toRotationMatrix();
    Mat4 m;
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = r(row, 0) * scale.x();
        m(row, 1) = r(row, 1) * scale.y();
        m(row, 2) = r(row, 2) * scale.z();
        m(row, 3) = position[row];
    }
    m(3, 0) = m(3, 1) = m(3, 2) = 0.0f;
    m(3, 3) = 1.0f;
    return m;
}

DecomposedTransform decomposeTransform(const Mat4& m) {
    DecomposedTransform out;
    out.position = m.column(3).toVector3D();
    Vec3 axes[3] = {m.column(0).toVector3D(), m.column(1).toVector3D(), m.column(2).toVector3D()};
    Vec3 scale(axes[0].length(), axes[1].length(), axes[2].length());
    if (Vec3::dotProduct(Vec3::crossProduct(axes[0], axes[1]), axes[2]) < 0)
        scale.setX(-scale.x());
    QMatrix3x3 r;
    for (int c = 0; c < 3; ++c) {
        const Vec3 a = scale[c] != 0.0f ? axes[c] / scale[c] : Vec3(c == 0, c == 1, c == 2);
        for (int row = 0; row < 3; ++row)
            r(row, c) = a[row];
    }
    out.orientation = Quat::fromRotationMatrix(r).normalized();
    out.scale = scale;
    return out;
}

Vec3 transformPoint(const Mat4& m, const Vec3& p) {
    return m.map(p);
}

Vec3 transformDirection(const Mat4& m, const Vec3& d) {
    return m.mapVector(d);
}

Vec3 normalizedOr(const Vec3& v, const Vec3& fallback, float minLength) {
    const float length = v.length();
    if (!(length >= minLength))
        return fallback;
    return v / length;
}

} // namespace platform::scene
