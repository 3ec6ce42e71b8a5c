#include "Wayvista/globe/GlobeController.h"

#include "platform/gl/SceneView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace wayvista {

using platform::scene::Vec3;

namespace {

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

GlobeController::GlobeController(Clock clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(&monotonicSeconds)),
      m_seasonClock(&SeasonalLayer::now) {
    const double start = now();
    lastInteraction = start - 5; // the idle spin begins 3 s after start
    lastTick = start;
    // Whole milliseconds only: 16 ms is the nearest to 1/60 s. Each tick
    // measures its own step, so the motion keeps its speed either way.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &GlobeController::tick);
    applyCamera();
}

GlobeController::~GlobeController() = default;

void GlobeController::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&monotonicSeconds);
}

void GlobeController::setSeasonClock(SeasonClock clock) {
    m_seasonClock = clock ? std::move(clock) : SeasonClock(&SeasonalLayer::now);
}

void GlobeController::attach(platform::gl::SceneView* view) {
    m_view = view;
    if (!m_timer.isActive())
        m_timer.start();
}

void GlobeController::stopTimer() {
    m_timer.stop();
}

std::optional<QSizeF> GlobeController::viewSize() const {
    if (!m_view)
        return std::nullopt;
    const QSizeF size = m_view->size();
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    return size;
}

double GlobeController::viewMinSide() const {
    const auto size = viewSize();
    if (!size)
        return 800;
    return std::max(std::min(size->width(), size->height()), 200.0);
}

sitemere::Vector3 GlobeController::cameraDirection() const {
    return sitemere::GeoPoint{lat, lon}.unitVector();
}

GlobeController::Projector::Projector(const platform::scene::ViewProjection& camera,
                                      const sitemere::Vector3& towardsCamera, double distance)
    : m_camera(camera), m_towards(towardsCamera), m_horizon(1 / distance) {}

std::optional<QPointF> GlobeController::Projector::project(const Vec3& world) const {
    const auto projected = platform::scene::projectPoint(m_camera, world);
    // Behind the camera or beyond the far plane: nothing to show there.
    if (!projected || !(projected->z() > 0 && projected->z() < 1))
        return std::nullopt;
    return QPointF(projected->x(), projected->y());
}

std::optional<QPointF> GlobeController::Projector::visible(const sitemere::Vector3& unit,
                                                           double margin) const {
    const double facing = unit[0] * m_towards[0] + unit[1] * m_towards[1] + unit[2] * m_towards[2];
    if (!(facing > m_horizon + margin))
        return std::nullopt;
    return project(Vec3(float(unit[0] * lift), float(unit[1] * lift), float(unit[2] * lift)));
}

std::optional<GlobeController::Projector> GlobeController::projector() const {
    const auto size = viewSize();
    if (!size)
        return std::nullopt;
    return Projector(platform::scene::makeViewProjection(*m_scene.cameraNode(), *size), cameraDirection(),
                     distance);
}

std::optional<QPointF> GlobeController::project(const Vec3& world) const {
    const auto through = projector();
    if (!through)
        return std::nullopt;
    return through->project(world);
}

bool GlobeController::isOccluded(const Vec3& point) const {
    const Vec3 camera = m_scene.cameraNode()->worldPosition();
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

void GlobeController::setLabels(std::vector<ClusterLabel> labels) {
    if (labels == m_labels)
        return;
    m_labels = std::move(labels);
    emit labelsChanged();
}

void GlobeController::setCruiseLabels(std::vector<CruiseLabel> labels) {
    if (labels == m_cruiseLabels)
        return;
    m_cruiseLabels = std::move(labels);
    emit cruiseLabelsChanged();
}

void GlobeController::setMoving(bool moving) {
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void GlobeController::setSeasonNote(std::optional<QString> note) {
    if (note == m_seasonNote)
        return;
    m_seasonNote = std::move(note);
    emit seasonNoteChanged();
}

void GlobeController::setCoveredLabels(std::set<int> covered) {
    if (covered == m_coveredLabels)
        return;
    m_coveredLabels = std::move(covered);
    emit coveredLabelsChanged();
}

} // namespace wayvista
