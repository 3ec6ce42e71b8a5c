#include "Wayvista/globe/GlobeViewport.h"

#include "Wayvista/globe/Longitude.h"
#include "platform/scene/Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista {

using platform::scene::Mat4;
using platform::scene::Quat;
using platform::scene::Vec3;
using platform::scene::Vec4;

namespace {

constexpr double degrees = 180 / std::numbers::pi;
constexpr double radians = std::numbers::pi / 180;

bool isEmpty(QSizeF size) {
    return !(size.width() > 0) || !(size.height() > 0);
}

// The camera rig of the globe's scene: a turn about y by the longitude, a
// tilt about x by minus the latitude, then out along +z by the distance. The
// rig is single precision, so it gets the turn within one revolution.
Mat4 rigTransform(const GlobeCamera& camera) {
    const Vec3 unit(1, 1, 1);
    const Mat4 yaw = platform::scene::composeTransform(
        Vec3(),
        platform::scene::quaternionFromEuler(Vec3(0, float(longitude::normalized(camera.longitude) * radians), 0)),
        unit);
    const Mat4 pitch = platform::scene::composeTransform(
        Vec3(), platform::scene::quaternionFromEuler(Vec3(float(-camera.latitude * radians), 0, 0)), unit);
    const Mat4 out = platform::scene::composeTransform(Vec3(0, 0, float(camera.distance)), Quat(), unit);
    return yaw * pitch * out;
}

} // namespace

GlobeViewport::GlobeViewport(const GlobeCamera& camera, QSizeF size)
    : m_camera(camera), m_towards(sitemere::GeoPoint{camera.latitude, camera.longitude}.unitVector()),
      m_horizon(1 / camera.distance) {
    m_view.size = size;
    m_view.cameraWorld = rigTransform(camera);
    bool invertible = false;
    m_view.view = m_view.cameraWorld.inverted(&invertible);
    if (!invertible)
        m_view.view = Mat4();
    platform::scene::Camera lens;
    lens.fieldOfView = fieldOfView;
    lens.zNear = zNear;
    lens.zFar = zFar;
    lens.projectionDirection = projectionDirection(size);
    const double aspect = size.height() > 0 ? size.width() / size.height() : 1.0;
    m_view.projection = lens.projectionMatrix(float(aspect));
    // A frustum centred on the view: x and y each scaled, depth moved, and
    // w the distance ahead of the camera.
    const Mat4& p = m_view.projection;
    m_symmetricLens = p(0, 1) == 0 && p(0, 2) == 0 && p(0, 3) == 0 && p(1, 0) == 0 && p(1, 2) == 0 && p(1, 3) == 0 &&
                      p(2, 0) == 0 && p(2, 1) == 0 && p(3, 0) == 0 && p(3, 1) == 0 && p(3, 2) == -1 && p(3, 3) == 0;
}

double GlobeViewport::minSide(QSizeF size) {
    if (isEmpty(size))
        return 800; // no view yet: a typical window
    return std::max(std::min(size.width(), size.height()), 200.0);
}

double GlobeViewport::globeRadius() const {
    const double side = std::min(m_view.size.width(), m_view.size.height());
    if (isEmpty(m_view.size) || !(m_camera.distance > 1))
        return 0;
    // The outline is the circle of tangents from the camera: its half-angle
    // is asin(1 / distance), its radius that angle's tangent on the view plane.
    const double tangent = 1 / std::sqrt(m_camera.distance * m_camera.distance - 1);
    return tangent / halfFieldTangent * side / 2;
}

double GlobeViewport::degreesPerPoint(double distance, double side) {
    return (distance - 1) * 2 * halfFieldTangent / side * degrees * 1.05;
}

platform::scene::Camera::ProjectionDirection GlobeViewport::projectionDirection(QSizeF size) {
    using Direction = platform::scene::Camera::ProjectionDirection;
    return size.width() < size.height() ? Direction::horizontal : Direction::vertical;
}

Vec3 GlobeViewport::cameraPosition() const {
    return m_view.cameraWorld.column(3).toVector3D();
}

Vec3 GlobeViewport::right() const {
    return m_view.cameraWorld.column(0).toVector3D().normalized();
}

sitemere::Vector3 GlobeViewport::towardsCamera() const {
    return m_towards;
}

std::optional<QPointF> GlobeViewport::project(const Vec3& world) const {
    if (isEmpty(m_view.size))
        return std::nullopt;
    const auto projected = platform::scene::projectPoint(m_view, world);
    // Behind the camera or beyond the far plane: nothing to show there.
    if (!projected || !(projected->z() > 0 && projected->z() < 1))
        return std::nullopt;
    return QPointF(projected->x(), projected->y());
}

std::optional<QPointF> GlobeViewport::visible(const sitemere::Vector3& unit, double margin) const {
    const double facing = unit[0] * m_towards[0] + unit[1] * m_towards[1] + unit[2] * m_towards[2];
    if (!(facing > m_horizon + margin))
        return std::nullopt;
    const Vec3 world(float(unit[0] * lift), float(unit[1] * lift), float(unit[2] * lift));
    if (!m_symmetricLens || !std::isfinite(world.x()) || !std::isfinite(world.y()) || !std::isfinite(world.z()))
        return project(world);
    // What project() gives, to the last bit, without the projection's terms
    // that are zero: the labels project every visible cluster at every
    // camera move. A finite point's product with a zero only ever adds a
    // zero, so each sum keeps its value (a zero's sign aside, which moves
    // no point).
    if (isEmpty(m_view.size))
        return std::nullopt;
    const Vec4 eye = m_view.view * Vec4(world, 1.0f);
    const Mat4& lens = m_view.projection;
    const float w = -eye.z();
    if (!(w > 1e-7f))
        return std::nullopt;
    const float x = eye.x() * lens(0, 0) / w;
    const float y = eye.y() * lens(1, 1) / w;
    const float z = (eye.z() * lens(2, 2) + eye.w() * lens(2, 3)) / w;
    const double across = (x * 0.5 + 0.5) * m_view.size.width();
    const double down = (0.5 - y * 0.5) * m_view.size.height();
    const float depth = z * 0.5f + 0.5f;
    if (!(depth > 0 && depth < 1))
        return std::nullopt;
    return QPointF(float(across), float(down));
}

std::optional<sitemere::GeoPoint> GlobeViewport::unproject(QPointF point) const {
    if (isEmpty(m_view.size) || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    bool invertible = false;
    const Mat4 inverse = (m_view.projection * m_view.view).inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const float x = float(point.x() / m_view.size.width() * 2 - 1);
    const float y = float(1 - point.y() / m_view.size.height() * 2);
    const Vec4 nearClip = inverse * Vec4(x, y, -1, 1);
    const Vec4 farClip = inverse * Vec4(x, y, 1, 1);
    if (!(std::abs(nearClip.w()) > 1e-12f) || !(std::abs(farClip.w()) > 1e-12f))
        return std::nullopt;
    // The ray through the point, in double precision from here on.
    const Vec3 from = nearClip.toVector3D() / nearClip.w();
    const Vec3 to = farClip.toVector3D() / farClip.w();
    const double origin[3] = {from.x(), from.y(), from.z()};
    double dir[3] = {double(to.x()) - from.x(), double(to.y()) - from.y(), double(to.z()) - from.z()};
    const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (!(length > 0))
        return std::nullopt;
    for (double& d : dir)
        d /= length;
    // The nearer crossing of the unit sphere along the ray.
    const double b = origin[0] * dir[0] + origin[1] * dir[1] + origin[2] * dir[2];
    const double c = origin[0] * origin[0] + origin[1] * origin[1] + origin[2] * origin[2] - 1;
    const double disc = b * b - c;
    if (!(disc >= 0))
        return std::nullopt;
    const double t = -b - std::sqrt(disc);
    if (!(t > 0))
        return std::nullopt;
    const sitemere::Vector3 hit{origin[0] + t * dir[0], origin[1] + t * dir[1], origin[2] + t * dir[2]};
    return sitemere::GeoPoint::fromUnitVector(hit);
}

bool GlobeViewport::isOccluded(const Vec3& point) const {
    const Vec3 camera = cameraPosition();
    const Vec3 dir = point - camera;
    const float a = Vec3::dotProduct(dir, dir);
    const float b = 2 * Vec3::dotProduct(camera, dir);
    const float c = Vec3::dotProduct(camera, camera) - 1;
    const float disc = b * b - 4 * a * c;
    if (!(disc > 0) || !(a > 0))
        return false;
    // The ray from the camera enters the sphere before reaching the point.
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    return t < 0.98f;
}

} // namespace wayvista
