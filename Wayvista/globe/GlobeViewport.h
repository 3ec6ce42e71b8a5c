#pragma once
// What the globe's camera sees in a view of a given size: the camera value,
// the projection of world points into view points and back onto the globe,
// and whether the globe hides a point. A plain value made once per pass.
#include "domain/geo/GeoPoint.h"
#include "platform/scene/Light.h"
#include "platform/scene/RenderList.h"

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace wayvista {

// Where the camera is: above a point of the globe, at a distance in globe
// radii from its centre. The longitude is unwrapped (the idle spin lets it grow).
struct GlobeCamera {
    double latitude = 28;
    double longitude = -50;
    double distance = 4.4;
    bool operator==(const GlobeCamera&) const = default;
};

class GlobeViewport {
  public:
    // The camera sees 32° across the narrower side of the view.
    static constexpr float fieldOfView = 32;
    static constexpr double halfFieldTangent = 0.2867453857588079;
    static constexpr float zNear = 0.005f;
    static constexpr float zFar = 50;
    // Labels and hit tests project points this far above the surface.
    static constexpr double lift = 1.004;

    // A view of an empty size projects nothing.
    GlobeViewport(const GlobeCamera& camera, QSizeF size);

    const GlobeCamera& camera() const { return m_camera; }
    QSizeF size() const { return m_view.size; }
    // The shorter side in points, at least 200.
    double minSide() const { return minSide(m_view.size); }
    static double minSide(QSizeF size);
    // Degrees of arc per view point near the centre of the globe.
    double degreesPerPoint() const { return degreesPerPoint(m_camera.distance, minSide()); }
    static double degreesPerPoint(double distance, double minSide);
    // The radius of the globe's outline in view points; 0 in an empty view.
    double globeRadius() const;
    // Which side of the view the field of view spans: the narrower one.
    static platform::scene::Camera::ProjectionDirection projectionDirection(QSizeF size);

    // The camera's placement in the world and its right-hand direction.
    const platform::scene::Mat4& cameraWorld() const { return m_view.cameraWorld; }
    platform::scene::Vec3 cameraPosition() const;
    platform::scene::Vec3 right() const;
    // The unit vector from the globe's centre towards the camera.
    sitemere::Vector3 towardsCamera() const;

    // A world point in view points (origin top left); none behind the camera,
    // beyond the far plane or in an empty view.
    std::optional<QPointF> project(const platform::scene::Vec3& world) const;
    // A point of the globe (a unit vector) projected `lift` above the surface,
    // when it lies more than `margin` inside the visible horizon.
    std::optional<QPointF> visible(const sitemere::Vector3& unit, double margin) const;
    // The point of the globe's surface under a view point; none off the globe.
    std::optional<sitemere::GeoPoint> unproject(QPointF point) const;
    // Whether the globe hides a world point from the camera.
    bool isOccluded(const platform::scene::Vec3& world) const;

  private:
    GlobeCamera m_camera;
    platform::scene::ViewProjection m_view;
    sitemere::Vector3 m_towards;
    double m_horizon;
    bool m_symmetricLens = false; // the projection has a centred frustum's zeros
};

} // namespace wayvista
