// The camera: flights, framing, drag and inertia, nudges, the idle spin, and
// the tick that drives them and the seasonal layer.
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

constexpr double degrees = 180 / std::numbers::pi;
constexpr double radians = std::numbers::pi / 180;

double angleBetween(const sitemere::Vector3& a, const sitemere::Vector3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::clamp(dot, -1.0, 1.0));
}

// Seconds without interaction before the idle spin sets in.
constexpr double spinDelay = 8;

double clampLatitude(double latitude) {
    return std::clamp(latitude, -GlobeController::maxLatitude, GlobeController::maxLatitude);
}

// The camera that shows `centre` in the middle of the framing area, backed
// off so that what lies within `spread` of it fits the area's shorter side;
// without an area, the camera right above it at `distance`.
GlobeCamera framedCamera(const sitemere::GeoPoint& centre, double spread, double distance,
                         const std::optional<QSizeF>& size, const std::optional<QRectF>& area) {
    GlobeCamera to{centre.latitude, centre.longitude, distance};
    const QRectF free = size && area ? area->intersected(QRectF(QPointF(), *size)) : QRectF();
    if (!size || free.isEmpty())
        return to;
    const double share =
        std::clamp(std::min(free.width(), free.height()) / std::min(size->width(), size->height()), 0.3, 1.0);
    // The points' apparent size goes as the sine of their spread over the
    // camera's height above their rim.
    if (distance < 4.4) {
        const double rim = std::cos(spread);
        to.distance = std::min(rim + (distance - rim) / share, 4.4);
    }
    // The aim stays well inside the globe's outline, where a camera can put it.
    const QPointF middle(size->width() / 2, size->height() / 2);
    QPointF aim = free.center() - middle;
    const double reachable = 0.7 * GlobeViewport({0, 0, to.distance}, *size).globeRadius();
    if (const double length = std::hypot(aim.x(), aim.y()); length > reachable)
        aim *= reachable / length;
    aim += middle;
    // A turn in longitude moves every point by as much, a tilt nearly so: a
    // few corrections put the centre under the aim, to within a point.
    const sitemere::Vector3 unit = centre.unitVector();
    GlobeCamera tried = to;
    for (int step = 0; step < 12; ++step) {
        const GlobeViewport through(tried, *size);
        const auto at = through.visible(unit, 0);
        if (at && std::hypot(at->x() - aim.x(), at->y() - aim.y()) < 1)
            return tried;
        const auto under = through.unproject(aim);
        if (!under)
            break;
        tried.latitude = clampLatitude(tried.latitude + centre.latitude - under->latitude);
        tried.longitude += longitude::shortestTurn(centre.longitude - under->longitude);
    }
    return to; // no camera puts it there: the centre in the middle
}

} // namespace

void GlobeController::applyCamera() {
    // The rig is single precision: hand it the turn within one revolution, so
    // an unbounded spin never costs the camera its precision.
    m_scene.yaw()->setEulerAngles(Vec3(0, float(longitude::normalized(m_lon) * radians), 0));
    m_scene.pitch()->setEulerAngles(Vec3(float(-m_lat * radians), 0, 0));
    m_scene.cameraNode()->setPosition(Vec3(0, 0, float(m_distance)));
    markDirty();
}

double GlobeController::degreesPerPoint() const {
    return GlobeViewport::degreesPerPoint(m_distance, viewMinSide());
}

void GlobeController::jumpTo(const Camera& to) {
    if (!std::isfinite(to.latitude) || !std::isfinite(to.longitude) || !std::isfinite(to.distance))
        return; // nowhere to go; the camera stays where it is
    m_flight.reset();
    m_velocity = {};
    m_lat = clampLatitude(to.latitude);
    m_lon = to.longitude;
    m_distance = std::clamp(to.distance, minDistance, maxDistance);
    m_lastInteraction = now();
    applyCamera();
}

void GlobeController::stop() {
    m_flight.reset();
    m_velocity = {};
}

void GlobeController::beginDrag() {
    stop();
    m_dragging = true;
    m_lastInteraction = now();
    wake();
}

void GlobeController::flyTo(double latitude, double longitudeTarget, std::optional<double> distanceTarget) {
    if (!std::isfinite(latitude) || !std::isfinite(longitudeTarget))
        return; // nowhere to go; the camera stays where it is
    const double start = now();
    m_lastInteraction = start;
    m_velocity = {};
    const double targetLongitude = longitude::unwrapNear(longitudeTarget, m_lon);
    double targetDistance = distanceTarget && std::isfinite(*distanceTarget) ? *distanceTarget : m_distance;
    targetDistance = std::clamp(targetDistance, minDistance, maxDistance);

    if (platform::motion::reduceMotion()) {
        // A jump; a flight still under way would otherwise carry the camera off again.
        m_flight.reset();
        m_lat = latitude;
        m_lon = targetLongitude;
        m_distance = targetDistance;
        applyCamera();
        return;
    }

    const double angle =
        angleBetween(sitemere::GeoPoint{m_lat, m_lon}.unitVector(), sitemere::GeoPoint{latitude, targetLongitude}.unitVector()) * degrees;
    Flight next;
    next.from = camera();
    next.to = {latitude, targetLongitude, targetDistance};
    next.start = start;
    next.duration = angle / 180 * 1.2 + 1.1;
    next.arc = std::max(0.25 * (targetDistance + m_distance), 0.4) * std::min(angle / 70, 1.4);
    m_flight = next;
    markDirty();
}

void GlobeController::frame(const std::vector<sitemere::GeoPoint>& points, double margin) {
    std::vector<sitemere::Vector3> units;
    units.reserve(points.size());
    sitemere::Vector3 sum{0, 0, 0};
    for (const sitemere::GeoPoint& point : points) {
        if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude))
            continue; // a point that is nowhere cannot be shown
        const sitemere::Vector3 unit = point.unitVector();
        units.push_back(unit);
        for (size_t i = 0; i < 3; ++i)
            sum[i] += unit[i];
    }
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    if (!(length > 1e-6)) {
        flyTo(25, m_lon, 4.4);
        return;
    }
    const sitemere::Vector3 mean{sum[0] / length, sum[1] / length, sum[2] / length};
    const sitemere::GeoPoint centre = sitemere::GeoPoint::fromUnitVector(mean);
    double spread = 0;
    for (const sitemere::Vector3& unit : units)
        spread = std::max(spread, angleBetween(mean, unit));
    if (spread > 1.2) {
        const GlobeCamera to = framedCamera(centre, spread, 4.4, viewSize(), m_framingArea);
        flyTo(to.latitude, to.longitude, to.distance);
        return;
    }
    const double widened = std::min(1.1 * spread, 1.25);
    const double needed = std::max(1 / std::cos(widened), 1 + spread * 1.15 / halfFieldTangent * 0.8);
    const double reach = needed >= 1.35 ? std::min(needed, 4.4) - 1 : 0.35;
    const GlobeCamera to =
        framedCamera(centre, spread, std::min(1 + margin * reach, 4.4), viewSize(), m_framingArea);
    flyTo(to.latitude, to.longitude, to.distance);
}

void GlobeController::drag(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    const double k = degreesPerPoint();
    m_lon -= dx * k;
    m_lat = clampLatitude(m_lat + dy * k);
    m_lastInteraction = now();
    applyCamera();
}

void GlobeController::endDrag(double vx, double vy) {
    m_dragging = false;
    if (platform::motion::reduceMotion() || !std::isfinite(vx) || !std::isfinite(vy)) {
        m_velocity = {};
    } else {
        const double k = degreesPerPoint();
        m_velocity = {-vx * k, vy * k};
        const double speed = std::hypot(m_velocity.longitude, m_velocity.latitude);
        if (speed > 400) {
            m_velocity.longitude *= 400 / speed;
            m_velocity.latitude *= 400 / speed;
        }
    }
    m_lastInteraction = now();
    wake();
}

void GlobeController::nudge(double dx, double dy) {
    if (!m_view || !(m_view->height() > 0))
        return;
    const double height = m_view->height();
    const double k = degreesPerPoint();
    flyTo(clampLatitude(m_lat - k * dy * height), m_lon + k * dx * height, m_distance);
}

void GlobeController::tick() {
    const double t = now();
    const double elapsed = t - m_lastTick;
    m_lastTick = t;
    m_spinSpeed = 0;

    bool moved = false;
    if (m_flight) {
        moved = stepFlight(t);
    } else if (!m_dragging) {
        // A stalled timer must not fling the camera: at most a tenth of a
        // second, or half as much again as the timer's pace when the idle
        // spin's own steps are longer.
        const double step = std::isfinite(elapsed) ? std::max(elapsed, 0.0) : 0.0;
        if (std::hypot(m_velocity.longitude, m_velocity.latitude) > 0.05)
            moved = stepInertia(std::min(step, 0.1));
        else
            moved = stepIdleSpin(t, std::min(step, std::max(0.1, 1.5 * m_timer.interval() / 1000.0)));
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
    const bool coasting = std::hypot(m_velocity.longitude, m_velocity.latitude) > 0.05;
    if (m_flight || m_dragging || coasting || preparing || m_scene.loading()) {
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
        if (m_spinAllowed && !m_selected && !m_selectedCruise && !platform::motion::reduceMotion())
            next = std::min(next, m_lastInteraction + spinDelay);
        const double wait = std::isfinite(next - mediaTime) ? (next - mediaTime) * 1000 : idleIntervalMs;
        interval = int(std::clamp(std::ceil(wait), double(activeIntervalMs), double(idleIntervalMs)));
    }
    if (interval != m_timer.interval())
        m_timer.setInterval(interval);
}

bool GlobeController::stepFlight(double mediaTime) {
    const Flight& f = *m_flight;
    double t = (mediaTime - f.start) / f.duration;
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    if (t >= 1) {
        m_lat = f.to.latitude;
        m_lon = longitude::normalized(f.to.longitude);
        m_distance = f.to.distance;
        m_flight.reset();
        return true;
    }
    const double eased = t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
    m_lat = f.from.latitude + eased * (f.to.latitude - f.from.latitude);
    m_lon = f.from.longitude + eased * (f.to.longitude - f.from.longitude);
    // The arc lifts the camera mid-way and follows time, not the easing.
    m_distance =
        f.from.distance + eased * (f.to.distance - f.from.distance) + f.arc * std::sin(std::numbers::pi * t);
    return true;
}

bool GlobeController::stepInertia(double dt) {
    m_lon += m_velocity.longitude * dt;
    m_lat = clampLatitude(m_lat + m_velocity.latitude * dt);
    const double decay = std::exp(-3.2 * dt);
    m_velocity.longitude *= decay;
    m_velocity.latitude *= decay;
    return true;
}

bool GlobeController::stepIdleSpin(double mediaTime, double dt) {
    if (!m_spinAllowed || m_selected || m_selectedCruise || platform::motion::reduceMotion())
        return false;
    const double idle = mediaTime - m_lastInteraction;
    if (!(idle > spinDelay))
        return false;
    const double ramp = std::min((idle - spinDelay) * 0.25, 1.0);
    const double before = m_lon;
    if (const auto target = seasonTarget(seasonDate())) {
        const double step = 1.5 * ramp * dt;
        m_lon += std::clamp(longitude::shortestTurn(*target - m_lon), -step, step);
    } else {
        m_lon += ramp * dt;
    }
    // Facing the season's target the spin rests: nothing to draw.
    if (m_lon == before)
        return false;
    if (dt > 0)
        m_spinSpeed = std::abs(m_lon - before) / dt;
    return true;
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
    m_levels.invalidate(); // the radius in points changed: cluster anew
    m_dirty = true;
}

void GlobeController::seasonTick(double mediaTime) {
    const sitemere::Date date = seasonDate();
    SeasonalLayer& layer = m_scene.seasonal();
    if (mediaTime >= m_nextSeasonCheck) {
        m_nextSeasonCheck = mediaTime + 1;
        const auto shownPlan = layer.plan();
        const auto plan = sitemere::SeasonResolver::plan(m_seasonalEnabled, platform::motion::reduceMotion(),
                                                         m_seasonOverride, date,
                                                         sitemere::Calendar::current());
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
                m_lon = *target;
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
    layer.feed(mediaTime, date, m_scene.cameraNode()->worldTransform(), m_distance, aspect, m_seasonBand);
    setCoveredLabels(computeCoveredLabels());
}

} // namespace wayvista
