// The camera's part of the controller, handed to the camera motion it owns,
// and the tick that steps it, feeds the seasonal layer and paces the timer.
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/Longitude.h"
#include "domain/seasons/SeasonFocus.h"
#include "domain/seasons/SeasonResolver.h"
#include "platform/gl/SceneView.h"
#include "platform/motion/ReduceMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista {

using platform::scene::Vec3;

namespace {

constexpr double radians = std::numbers::pi / 180;

} // namespace

void GlobeController::applyCamera() {
    // The rig is single precision: hand it the turn within one revolution, so
    // an unbounded spin never costs the camera its precision.
    const GlobeCamera at = m_camera.camera();
    m_scene.yaw()->setEulerAngles(Vec3(0, float(longitude::normalized(at.longitude) * radians), 0));
    m_scene.pitch()->setEulerAngles(Vec3(float(-at.latitude * radians), 0, 0));
    m_scene.cameraNode()->setPosition(Vec3(0, 0, float(at.distance)));
    markDirty();
}

double GlobeController::degreesPerPoint() const {
    return GlobeViewport::degreesPerPoint(m_camera.distance(), viewMinSide());
}

void GlobeController::jumpTo(const Camera& to) {
    if (m_camera.jumpTo(to, now()))
        applyCamera();
}

void GlobeController::stop() {
    m_camera.stop();
}

void GlobeController::beginDrag() {
    m_camera.beginDrag(now());
    wake();
}

void GlobeController::flyTo(double latitude, double longitude, std::optional<double> distance) {
    if (m_camera.flyTo(latitude, longitude, distance, now(), platform::motion::reduceMotion()))
        applyCamera();
}

void GlobeController::frame(const std::vector<sitemere::GeoPoint>& points, double margin) {
    if (m_camera.frame(points, margin, viewSize(), m_framingArea, now(), platform::motion::reduceMotion()))
        applyCamera();
}

void GlobeController::drag(double dx, double dy) {
    if (m_camera.drag(dx, dy, degreesPerPoint(), now()))
        applyCamera();
}

void GlobeController::endDrag(double vx, double vy) {
    m_camera.endDrag(vx, vy, degreesPerPoint(), now(), platform::motion::reduceMotion());
    wake();
}

void GlobeController::nudge(double dx, double dy) {
    if (!m_view || !(m_view->height() > 0))
        return;
    const double height = m_view->height();
    const double k = degreesPerPoint();
    const Camera at = m_camera.camera();
    flyTo(CameraMotion::clampLatitude(at.latitude - k * dy * height), at.longitude + k * dx * height, at.distance);
}

void GlobeController::tick() {
    const double t = now();
    const double elapsed = t - m_lastTick;
    m_lastTick = t;
    m_spinSpeed = 0;

    bool moved = false;
    if (m_camera.flight()) {
        moved = m_camera.stepFlight(t);
    } else if (!m_camera.dragging()) {
        // A stalled timer must not fling the camera: at most a tenth of a
        // second, or half as much again as the timer's pace when the idle
        // spin's own steps are longer.
        const double step = std::isfinite(elapsed) ? std::max(elapsed, 0.0) : 0.0;
        if (m_camera.coasting())
            moved = m_camera.stepInertia(std::min(step, 0.1));
        else if (spinMayRun())
            moved = m_camera.stepIdleSpin(
                t, std::min(step, std::max(0.1, 1.5 * m_timer.interval() / 1000.0)),
                [this] { return seasonTarget(seasonDate()); }, m_spinSpeed);
    }
    if (moved)
        applyCamera();
    setMoving(moved);
    if (m_scene.shownLook().has_value() != m_earthShown) {
        m_earthShown = !m_earthShown;
        emit earthShownChanged();
    }
    updateProjectionDirection();
    seasonTick(t);
    layoutIfNeeded();
    m_scene.setSelectionPulses(!platform::motion::reduceMotion());
    if (seasonAnimates()) {
        requestFrame();
    } else if (sceneAnimates()) {
        // Only the ring pulses: the rest of the frame stands as it was.
        if (const auto area = ringArea(); area && !m_inFrame)
            emit areaRedrawNeeded(*area);
        else
            requestFrame();
    }
    // A seasonal scene that was being made and prepared is drawn, and its
    // note said, once it is shown (a texture that arrives asks for its frame
    // itself).
    const bool preparing = m_scene.seasonal().preparing();
    if (m_seasonWasPreparing && !preparing) {
        setSeasonNote(m_scene.seasonal().seasonNote());
        requestFrame();
    }
    m_seasonWasPreparing = preparing;
    pace(t, preparing);
}

bool GlobeController::sceneAnimates() const {
    if (m_scene.selectionPulses() && m_selected)
        return true; // the selection ring pulses
    return seasonAnimates();
}

std::optional<QRectF> GlobeController::ringArea() const {
    const platform::scene::NodePtr& selection = m_scene.selection();
    if (selection->hidden)
        return std::nullopt;
    // The ring's square at its largest pulse (1.25), with a little room.
    const platform::scene::Mat4 world = selection->worldTransform();
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const float x : {-0.7f, 0.7f})
        for (const float y : {-0.7f, 0.7f}) {
            const auto point = project(world.map(Vec3(x, y, 0)));
            if (!point)
                return std::nullopt;
            left = first ? point->x() : std::min(left, point->x());
            right = first ? point->x() : std::max(right, point->x());
            top = first ? point->y() : std::min(top, point->y());
            bottom = first ? point->y() : std::max(bottom, point->y());
            first = false;
        }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-3, -3, 3, 3);
}

bool GlobeController::seasonAnimates() const {
    const SeasonalLayer& layer = m_scene.seasonal();
    return layer.scene() && layer.plan() && layer.plan()->motion == sitemere::SeasonMotion::animated &&
           !layer.preparing();
}

void GlobeController::pace(double mediaTime, bool preparing) {
    if (!m_timer.isActive())
        return;
    int interval = idleIntervalMs;
    if (m_camera.flight() || m_camera.dragging() || m_camera.coasting() || preparing || m_scene.loading()) {
        interval = activeIntervalMs;
    } else if (sceneAnimates()) {
        interval = animationIntervalMs;
    } else if (m_spinSpeed > 0) {
        const double seconds = spinStepPoints * degreesPerPoint() / m_spinSpeed;
        interval = int(std::clamp(seconds * 1000, double(activeIntervalMs), double(slowestSpinIntervalMs)));
    } else {
        // Nothing moves: wake for the next season check, or when the idle
        // spin is due to begin.
        double next = m_nextSeasonCheck;
        if (spinMayRun())
            next = std::min(next, m_camera.lastInteraction() + CameraMotion::spinDelay);
        const double wait = std::isfinite(next - mediaTime) ? (next - mediaTime) * 1000 : idleIntervalMs;
        interval = int(std::clamp(std::ceil(wait), double(activeIntervalMs), double(idleIntervalMs)));
    }
    if (interval != m_timer.interval())
        m_timer.setInterval(interval);
}

bool GlobeController::spinMayRun() const {
    return m_spinAllowed && !m_selected && !m_cruises.selected() && !platform::motion::reduceMotion();
}

std::optional<double> GlobeController::seasonTarget(sitemere::Date date) const {
    const auto target = sitemere::SeasonFocus::longitude(m_scene.seasonal().plan(), date);
    if (!target || !std::isfinite(*target))
        return std::nullopt;
    return target;
}

void GlobeController::updateProjectionDirection() {
    const auto& camera = m_scene.cameraNode()->camera;
    if (!m_view || !(m_view->width() > 0) || !camera)
        return;
    const auto wanted = GlobeViewport::projectionDirection(QSizeF(m_view->size()));
    if (camera->projectionDirection == wanted)
        return;
    camera->projectionDirection = wanted;
    m_pins.invalidateClusters(); // the radius in points changed: cluster anew
    m_dirty = true;
}

void GlobeController::seasonTick(double mediaTime) {
    const sitemere::Date date = seasonDate();
    SeasonalLayer& layer = m_scene.seasonal();
    if (mediaTime >= m_nextSeasonCheck) {
        m_nextSeasonCheck = mediaTime + 1;
        const auto shownPlan = layer.plan();
        const auto plan = sitemere::SeasonResolver::plan(m_seasonalEnabled, platform::motion::reduceMotion(),
                                                         m_seasonOverride, date, sitemere::Calendar::current());
        // A seasonal scene is made on the thread pool, which the start keeps
        // busy: a view's first frame comes first, and the season is looked at
        // again on the tick after it.
        const bool beforeFirstFrame = m_view && m_view->isVisible() && !m_viewShowedFrame;
        if (beforeFirstFrame)
            m_nextSeasonCheck = mediaTime;
        else
            layer.apply(plan, SeasonalLayer::rendererFor(m_view.data()));
        const bool seasonShown =
            beforeFirstFrame ? SeasonalLayer::supportedPlan(plan).has_value() : layer.plan().has_value();
        // The first season with a target turns the globe to it at once.
        if (!m_facedSeasonTarget && seasonShown) {
            if (const auto target = seasonTarget(date)) {
                m_facedSeasonTarget = true;
                m_camera.faceLongitude(*target);
                applyCamera();
            }
        }
        setSeasonNote(layer.seasonNote());
        if (layer.plan() != shownPlan)
            requestFrame();
    }
    double aspect = 1.4;
    if (m_view && m_view->height() > 0)
        aspect = double(m_view->width()) / m_view->height();
    // A still scene changes only with the camera and the view's shape.
    if (layer.scene() && aspect != m_fedAspect)
        requestFrame();
    m_fedAspect = aspect;
    layer.feed(mediaTime, date, m_scene.cameraNode()->worldTransform(), m_camera.distance(), aspect, m_seasonBand);
    setCoveredLabels(m_pins.coveredLabels([this] { return viewport(); }));
}

} // namespace wayvista
