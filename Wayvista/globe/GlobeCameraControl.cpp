/*
 * Hands camera requests to the motion, with the time, view size or reduced-motion setting they
 * need, and writes the outcome into the scene. When the motion reports a change, apply() turns
 * longitude, latitude and distance into yaw, pitch and camera position, then reports `moved`.
 * Flights and the glide after a drag go on in the controller's tick, which steps the motion and
 * calls apply() itself.
 */
#include "Wayvista/globe/GlobeCameraControl.h"

#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeViewLink.h"
#include "Wayvista/globe/Longitude.h"
#include "platform/motion/ReduceMotion.h"

#include <numbers>
#include <utility>

namespace wayvista {

using platform::scene::Vec3;

namespace {

constexpr double radians = std::numbers::pi / 180;

} // namespace

GlobeCameraControl::GlobeCameraControl(GlobeScene& scene, const GlobeViewLink& view, Hooks hooks)
    : m_scene(scene), m_view(view), m_hooks(std::move(hooks)) {}

void GlobeCameraControl::apply() {
    // The rig is single precision: hand it the turn within one revolution, so
    // an unbounded spin never costs the camera its precision.
    const GlobeCamera at = m_motion.camera();
    // The motion's own longitude may pass a full turn: 725 degrees is handed over as 5, about
    // 0.087 radians. Reducing it before the cast to float is what keeps the small steps.
    m_scene.yaw()->setEulerAngles(Vec3(0, float(longitude::normalized(at.longitude) * radians), 0));
    m_scene.pitch()->setEulerAngles(Vec3(float(-at.latitude * radians), 0, 0));
    m_scene.cameraNode()->setPosition(Vec3(0, 0, float(at.distance)));
    m_hooks.moved();
}

double GlobeCameraControl::degreesPerPoint() const {
    return GlobeViewport::degreesPerPoint(m_motion.distance(), m_view.minSide());
}

void GlobeCameraControl::jumpTo(const GlobeCamera& to) {
    if (m_motion.jumpTo(to, m_hooks.now()))
        apply();
}

void GlobeCameraControl::stop() {
    m_motion.stop();
}

void GlobeCameraControl::beginDrag() {
    m_motion.beginDrag(m_hooks.now());
    m_hooks.woken();
}

void GlobeCameraControl::flyTo(double latitude, double longitude, std::optional<double> distance) {
    if (m_motion.flyTo(latitude, longitude, distance, m_hooks.now(), platform::motion::reduceMotion()))
        apply();
}

void GlobeCameraControl::frame(const std::vector<sitemere::GeoPoint>& points, double margin) {
    if (m_motion.frame(points, margin, m_view.size(), m_framingArea, m_hooks.now(), platform::motion::reduceMotion()))
        apply();
}

void GlobeCameraControl::framePlaces(const std::vector<sitemere::Place>& places) {
    std::vector<sitemere::GeoPoint> points;
    points.reserve(places.size());
    for (const sitemere::Place& place : places)
        points.push_back(place.coordinate());
    frame(points, 1);
}

void GlobeCameraControl::drag(double dx, double dy) {
    if (m_motion.drag(dx, dy, degreesPerPoint(), m_hooks.now()))
        apply();
}

void GlobeCameraControl::endDrag(double vx, double vy) {
    // The speeds are in view points, so the motion also needs the degrees per point at the
    // distance where the drag ends.
    m_motion.endDrag(vx, vy, degreesPerPoint(), m_hooks.now(), platform::motion::reduceMotion());
    m_hooks.woken();
}

// The steps are fractions of the view's height on both axes. At 0.1 degrees per point and a height
// of 800, a dy of 0.25 lowers the latitude by 20 degrees. Without a view of some height there is
// no scale, so nothing happens.
void GlobeCameraControl::nudge(double dx, double dy) {
    const platform::gl::SceneView* view = m_view.view();
    if (!view || !(view->height() > 0))
        return;
    const double height = view->height();
    const double k = degreesPerPoint();
    const GlobeCamera at = m_motion.camera();
    // Only the latitude is clamped; the longitude may run past 180, as apply() normalizes it.
    // Passing the present distance keeps the zoom.
    flyTo(CameraMotion::clampLatitude(at.latitude - k * dy * height), at.longitude + k * dx * height, at.distance);
}

void GlobeCameraControl::zoomBy(double factor) {
    if (m_motion.zoomBy(factor, m_hooks.now()))
        apply();
}

} // namespace wayvista
