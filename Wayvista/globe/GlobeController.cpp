// The controller itself: its clock, the timer's tick that steps the camera
// and paces the parts, when a layout and a frame are due, and the fields
// observers are told of; the rest is handed to the parts it owns.
#include "Wayvista/globe/GlobeController.h"

#include "platform/gl/SceneView.h"
#include "platform/motion/ReduceMotion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace wayvista {

using platform::scene::Vec3;

namespace {

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

GlobeController::GlobeController(Clock clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(&monotonicSeconds)) {
    const double start = now();
    m_camera.motion().touch(start - 5); // the idle spin begins 3 s after start
    m_lastTick = start;
    // Whole milliseconds only: 16 ms is the nearest to 1/60 s. Each tick
    // measures its own step, so the motion keeps its speed either way.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(activeIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GlobeController::tick);
    // A texture that arrives or a look that changes is drawn at once, and the
    // timer keeps the fast pace until the scene has settled.
    m_scene.setChangeHandler([this] {
        wake();
        requestFrame();
    });
    m_camera.apply();
}

GlobeController::~GlobeController() = default;

// --- What the app decides and the clocks ------------------------------------------

void GlobeController::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&monotonicSeconds);
}

void GlobeController::setSeasonClock(SeasonClock clock) {
    m_seasons.setClock(std::move(clock));
}

void GlobeController::setSeasonOverride(sitemere::SeasonOverride forced) {
    m_seasons.setOverride(forced);
    wake();
}

void GlobeController::setSeasonalEnabled(bool enabled) {
    if (m_seasons.setEnabled(enabled))
        wake();
}

void GlobeController::setSelected(std::optional<sitemere::Place> place) {
    m_selected = std::move(place);
    markDirty();
}

// --- View and timer ---------------------------------------------------------------

void GlobeController::holdUploadsUntilAViewShows() {
    m_viewLink.holdUploadsUntilAViewShows();
}

void GlobeController::attach(platform::gl::SceneView* view) {
    m_viewLink.attach(view);
    if (!m_timer.isActive())
        m_timer.start(activeIntervalMs);
    requestFrame();
}

void GlobeController::stopTimer() {
    m_timer.stop();
}

std::optional<QSizeF> GlobeController::viewSize() const {
    return m_viewLink.size();
}

double GlobeController::viewMinSide() const {
    return m_viewLink.minSide();
}

std::optional<GlobeViewport> GlobeController::viewport() const {
    return m_viewLink.viewport(camera());
}

std::optional<QPointF> GlobeController::project(const Vec3& world) const {
    const auto through = viewport();
    if (!through)
        return std::nullopt;
    return through->project(world);
}

bool GlobeController::isOccluded(const Vec3& point) const {
    return GlobeViewport(camera(), viewSize().value_or(QSizeF())).isOccluded(point);
}

void GlobeController::markDirty() {
    m_dirty = true;
    wake();
    requestFrame();
}

void GlobeController::requestFrame() {
    if (!m_inFrame)
        emit redrawNeeded();
}

void GlobeController::wake() {
    if (m_timer.isActive() && m_timer.interval() > activeIntervalMs)
        m_timer.start(activeIntervalMs);
}

void GlobeController::layoutIfNeeded() {
    const auto size = viewSize();
    if (size != m_laidOutSize) {
        m_laidOutSize = size;
        m_dirty = true;
    }
    if (!m_dirty)
        return;
    m_dirty = false;
    relayout();
    requestFrame();
}

void GlobeController::prepareFrame() {
    m_inFrame = true;
    m_scene.takeSharedArt();
    updateProjectionDirection();
    layoutIfNeeded();
    m_inFrame = false;
}

void GlobeController::updateProjectionDirection() {
    const auto& camera = m_scene.cameraNode()->camera;
    platform::gl::SceneView* shown = m_viewLink.view();
    if (!shown || !(shown->width() > 0) || !camera)
        return;
    const auto wanted = GlobeViewport::projectionDirection(QSizeF(shown->size()));
    if (camera->projectionDirection == wanted)
        return;
    camera->projectionDirection = wanted;
    m_pins.invalidateClusters(); // the radius in points changed: cluster anew
    m_dirty = true;
}

// --- The tick -----------------------------------------------------------------------

void GlobeController::tick() {
    const double t = now();
    const double elapsed = t - m_lastTick;
    m_lastTick = t;
    m_spinSpeed = 0;

    CameraMotion& motion = m_camera.motion();
    bool moved = false;
    if (motion.flight()) {
        moved = motion.stepFlight(t);
    } else if (!motion.dragging()) {
        // A stalled timer must not fling the camera: at most a tenth of a
        // second, or half as much again as the timer's pace when the idle
        // spin's own steps are longer.
        const double step = std::isfinite(elapsed) ? std::max(elapsed, 0.0) : 0.0;
        if (motion.coasting())
            moved = motion.stepInertia(std::min(step, 0.1));
        else if (spinMayRun())
            moved = motion.stepIdleSpin(
                t, std::min(step, std::max(0.1, 1.5 * m_timer.interval() / 1000.0)),
                [this] { return m_seasons.target(seasonDate()); }, m_spinSpeed);
    }
    if (moved)
        m_camera.apply();
    setMoving(moved);
    if (m_scene.shownLook().has_value() != m_earthShown) {
        m_earthShown = !m_earthShown;
        emit earthShownChanged();
    }
    updateProjectionDirection();
    m_seasons.tick(t);
    setCoveredLabels(m_pins.coveredLabels([this] { return viewport(); }));
    layoutIfNeeded();
    m_scene.setSelectionPulses(!platform::motion::reduceMotion());
    if (m_seasons.animates()) {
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
        m_seasons.setNote(m_scene.seasonal().seasonNote());
        requestFrame();
    }
    m_seasonWasPreparing = preparing;
    pace(t, preparing);
}

bool GlobeController::sceneAnimates() const {
    if (m_scene.selectionPulses() && m_selected)
        return true; // the selection ring pulses
    return m_seasons.animates();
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

void GlobeController::pace(double mediaTime, bool preparing) {
    if (!m_timer.isActive())
        return;
    const CameraMotion& motion = m_camera.motion();
    int interval = idleIntervalMs;
    if (motion.flight() || motion.dragging() || motion.coasting() || preparing || m_scene.loading()) {
        interval = activeIntervalMs;
    } else if (sceneAnimates()) {
        interval = animationIntervalMs;
    } else if (m_spinSpeed > 0) {
        const double seconds = spinStepPoints * degreesPerPoint() / m_spinSpeed;
        interval = int(std::clamp(seconds * 1000, double(activeIntervalMs), double(slowestSpinIntervalMs)));
    } else {
        // Nothing moves: wake for the next season check, or when the idle
        // spin is due to begin.
        double next = m_seasons.nextCheck();
        if (spinMayRun())
            next = std::min(next, motion.lastInteraction() + CameraMotion::spinDelay);
        const double wait = std::isfinite(next - mediaTime) ? (next - mediaTime) * 1000 : idleIntervalMs;
        interval = int(std::clamp(std::ceil(wait), double(activeIntervalMs), double(idleIntervalMs)));
    }
    if (interval != m_timer.interval())
        m_timer.setInterval(interval);
}

bool GlobeController::spinMayRun() const {
    return m_spinAllowed && !m_selected && !m_cruises.selected() && !platform::motion::reduceMotion();
}

// --- Camera -------------------------------------------------------------------------

double GlobeController::degreesPerPoint() const {
    return m_camera.degreesPerPoint();
}

void GlobeController::jumpTo(const Camera& to) {
    m_camera.jumpTo(to);
}

void GlobeController::stop() {
    m_camera.stop();
}

void GlobeController::flyTo(double latitude, double longitude, std::optional<double> distance) {
    m_camera.flyTo(latitude, longitude, distance);
}

void GlobeController::frame(const std::vector<sitemere::GeoPoint>& points, double margin) {
    m_camera.frame(points, margin);
}

void GlobeController::framePlaces(const std::vector<sitemere::Place>& places) {
    m_camera.framePlaces(places);
}

void GlobeController::beginDrag() {
    m_camera.beginDrag();
}

void GlobeController::drag(double dx, double dy) {
    m_camera.drag(dx, dy);
}

void GlobeController::endDrag(double vx, double vy) {
    m_camera.endDrag(vx, vy);
}

void GlobeController::nudge(double dx, double dy) {
    m_camera.nudge(dx, dy);
}

void GlobeController::zoomBy(double factor) {
    m_camera.zoomBy(factor);
}

// --- Pins, clusters and labels ---------------------------------------------------------

void GlobeController::setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log,
                                const std::optional<sitemere::CollectionID>& focus, bool frame) {
    setPlaces(std::make_shared<const std::vector<sitemere::Place>>(std::move(places)), log, focus, frame);
}

void GlobeController::setPlaces(PlaceList places, const sitemere::VisitLog& log,
                                const std::optional<sitemere::CollectionID>& focus, bool frame) {
    if (m_pins.setPlaces(std::move(places), log, focus))
        markDirty();
    if (frame && !m_pins.places().empty())
        framePlaces(m_pins.places());
}

void GlobeController::relayout() {
    m_pins.layout(m_camera.distance(), viewMinSide(), m_selected);
    updateLabels();
    updateCruiseLabels();
}

PinQuad GlobeController::pinQuad(int index) const {
    return m_pins.pinQuad(index);
}

void GlobeController::updateLabels() {
    const auto through = viewport();
    if (!through)
        return; // no view: the labels stay as they are
    if (!m_pins.updateLabels(*through))
        return;
    requestFrame();
    emit labelsChanged();
}

// --- Cruises ----------------------------------------------------------------------------

void GlobeController::setCruises(std::vector<sitemere::Cruise> cruises,
                                 const std::optional<sitemere::Cruise>& selectedCruise) {
    if (m_cruises.setCruises(m_scene, std::move(cruises), selectedCruise))
        markDirty();
}

void GlobeController::updateCruiseLabels() {
    // Without a selected cruise there is nothing to project: no view worked out.
    if (!m_cruises.updateLabels(m_cruises.selected() ? viewport() : std::nullopt))
        return;
    requestFrame();
    emit cruiseLabelsChanged();
}

// --- Picking and input ----------------------------------------------------------------

void GlobeController::click(double x, double y) {
    m_picker.click(x, y);
}

void GlobeController::doubleClick(double x, double y) {
    m_picker.doubleClick(x, y);
}

bool GlobeController::hitSeasonal(double x, double y) const {
    return m_picker.hitSeasonal(x, y);
}

std::optional<QUuid> GlobeController::hitCruisePin(double x, double y) const {
    return m_picker.hitCruisePin(x, y);
}

std::optional<int> GlobeController::hitCluster(double x, double y) const {
    return m_picker.hitCluster(x, y);
}

void GlobeController::pickNextInView(bool forward) {
    m_picker.pickNextInView(forward);
}

// --- Observed -----------------------------------------------------------------------

void GlobeController::setMoving(bool moving) {
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void GlobeController::setCoveredLabels(std::set<int> covered) {
    if (covered == m_coveredLabels)
        return;
    m_coveredLabels = std::move(covered);
    requestFrame();
    emit coveredLabelsChanged();
}

} // namespace wayvista
