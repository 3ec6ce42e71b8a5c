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

double clampLatitude(double latitude) {
    return std::clamp(latitude, -GlobeController::maxLatitude, GlobeController::maxLatitude);
}

} // namespace

void GlobeController::applyCamera() {
    // The rig is single precision: hand it the turn within one revolution, so
    // an unbounded spin never costs the camera its precision.
    m_scene.yaw()->setEulerAngles(Vec3(0, float(longitude::normalized(lon) * radians), 0));
    m_scene.pitch()->setEulerAngles(Vec3(float(-lat * radians), 0, 0));
    m_scene.cameraNode()->setPosition(Vec3(0, 0, float(distance)));
    dirty = true;
}

double GlobeController::degreesPerPoint() const {
    return (distance - 1) * 2 * halfFieldTangent / viewMinSide() * degrees * 1.05;
}

void GlobeController::flyTo(double latitude, double longitudeTarget, std::optional<double> distanceTarget) {
    if (!std::isfinite(latitude) || !std::isfinite(longitudeTarget))
        return; // nowhere to go; the camera stays where it is
    const double start = now();
    lastInteraction = start;
    velocity = {};
    const double targetLongitude = longitude::unwrapNear(longitudeTarget, lon);
    double targetDistance = distanceTarget && std::isfinite(*distanceTarget) ? *distanceTarget : distance;
    targetDistance = std::clamp(targetDistance, minDistance, maxDistance);

    if (platform::motion::reduceMotion()) {
        // A jump; a flight still under way would otherwise carry the camera off again.
        flight.reset();
        lat = latitude;
        lon = targetLongitude;
        distance = targetDistance;
        applyCamera();
        return;
    }

    const double angle =
        angleBetween(cameraDirection(), sitemere::GeoPoint{latitude, targetLongitude}.unitVector()) * degrees;
    Flight next;
    next.from = camera();
    next.to = {latitude, targetLongitude, targetDistance};
    next.start = start;
    next.duration = angle / 180 * 1.2 + 1.1;
    next.arc = std::max(0.25 * (targetDistance + distance), 0.4) * std::min(angle / 70, 1.4);
    flight = next;
    dirty = true;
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
        flyTo(25, lon, 4.4);
        return;
    }
    const sitemere::Vector3 mean{sum[0] / length, sum[1] / length, sum[2] / length};
    const sitemere::GeoPoint centre = sitemere::GeoPoint::fromUnitVector(mean);
    double spread = 0;
    for (const sitemere::Vector3& unit : units)
        spread = std::max(spread, angleBetween(mean, unit));
    if (spread > 1.2) {
        flyTo(centre.latitude, centre.longitude, 4.4);
        return;
    }
    const double widened = std::min(1.1 * spread, 1.25);
    const double needed = std::max(1 / std::cos(widened), 1 + spread * 1.15 / halfFieldTangent * 0.8);
    const double reach = needed >= 1.35 ? std::min(needed, 4.4) - 1 : 0.35;
    flyTo(centre.latitude, centre.longitude, std::min(1 + margin * reach, 4.4));
}

void GlobeController::drag(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    const double k = degreesPerPoint();
    lon -= dx * k;
    lat = clampLatitude(lat + dy * k);
    lastInteraction = now();
    applyCamera();
}

void GlobeController::endDrag(double vx, double vy) {
    dragging = false;
    if (platform::motion::reduceMotion() || !std::isfinite(vx) || !std::isfinite(vy)) {
        velocity = {};
    } else {
        const double k = degreesPerPoint();
        velocity = {-vx * k, vy * k};
        const double speed = std::hypot(velocity.longitude, velocity.latitude);
        if (speed > 400) {
            velocity.longitude *= 400 / speed;
            velocity.latitude *= 400 / speed;
        }
    }
    lastInteraction = now();
}

void GlobeController::nudge(double dx, double dy) {
    if (!m_view || !(m_view->height() > 0))
        return;
    const double height = m_view->height();
    const double k = degreesPerPoint();
    flyTo(clampLatitude(lat - k * dy * height), lon + k * dx * height, distance);
}

void GlobeController::tick() {
    const double t = now();
    const double elapsed = t - lastTick;
    lastTick = t;

    bool moved = false;
    if (flight) {
        moved = stepFlight(t);
    } else if (!dragging) {
        // A stalled timer must not fling the camera: at most a tenth of a second.
        const double dt = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0, 0.0, 0.1);
        if (std::hypot(velocity.longitude, velocity.latitude) > 0.05)
            moved = stepInertia(dt);
        else
            moved = stepIdleSpin(t, dt);
    }
    if (moved)
        applyCamera();
    setMoving(moved);
    updateProjectionDirection();
    seasonTick(t);
    if (dirty) {
        dirty = false;
        relayout();
    }
}

bool GlobeController::stepFlight(double mediaTime) {
    const Flight& f = *flight;
    double t = (mediaTime - f.start) / f.duration;
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    if (t >= 1) {
        lat = f.to.latitude;
        lon = longitude::normalized(f.to.longitude);
        distance = f.to.distance;
        flight.reset();
        return true;
    }
    const double eased = t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
    lat = f.from.latitude + eased * (f.to.latitude - f.from.latitude);
    lon = f.from.longitude + eased * (f.to.longitude - f.from.longitude);
    // The arc lifts the camera mid-way and follows time, not the easing.
    distance =
        f.from.distance + eased * (f.to.distance - f.from.distance) + f.arc * std::sin(std::numbers::pi * t);
    return true;
}

bool GlobeController::stepInertia(double dt) {
    lon += velocity.longitude * dt;
    lat = clampLatitude(lat + velocity.latitude * dt);
    const double decay = std::exp(-3.2 * dt);
    velocity.longitude *= decay;
    velocity.latitude *= decay;
    return true;
}

bool GlobeController::stepIdleSpin(double mediaTime, double dt) {
    if (!spinAllowed || selected || m_selectedCruise || platform::motion::reduceMotion())
        return false;
    const double idle = mediaTime - lastInteraction;
    if (!(idle > 8))
        return false;
    const double ramp = std::min((idle - 8) * 0.25, 1.0);
    if (const auto target = seasonTarget(seasonDate())) {
        const double step = 1.5 * ramp * dt;
        lon += std::clamp(longitude::shortestTurn(*target - lon), -step, step);
    } else {
        lon += ramp * dt;
    }
    return true;
}

std::optional<double> GlobeController::seasonTarget(sitemere::Date date) const {
    const auto target = sitemere::SeasonFocus::longitude(m_scene.seasonal().plan(), date);
    if (!target || !std::isfinite(*target))
        return std::nullopt;
    return target;
}

void GlobeController::updateProjectionDirection() {
    using Direction = platform::scene::Camera::ProjectionDirection;
    const auto& camera = m_scene.cameraNode()->camera;
    if (!m_view || !(m_view->width() > 0) || !camera)
        return;
    const Direction wanted = m_view->width() < m_view->height() ? Direction::horizontal : Direction::vertical;
    if (camera->projectionDirection == wanted)
        return;
    camera->projectionDirection = wanted;
    m_clusterLevel = noLevel; // the radius in points changed: cluster anew
    dirty = true;
}

void GlobeController::seasonTick(double mediaTime) {
    const sitemere::Date date = seasonDate();
    SeasonalLayer& layer = m_scene.seasonal();
    if (mediaTime >= nextSeasonCheck) {
        nextSeasonCheck = mediaTime + 1;
        const auto plan = sitemere::SeasonResolver::plan(seasonalEnabled, platform::motion::reduceMotion(),
                                                         sitemere::SeasonOverride::none(), date,
                                                         sitemere::Calendar::current());
        layer.apply(plan, SeasonalLayer::rendererFor(m_view.data()));
        // The first season with a target turns the globe to it at once.
        if (!facedEve && layer.plan()) {
            if (const auto target = seasonTarget(date)) {
                facedEve = true;
                lon = *target;
                applyCamera();
            }
        }
        setSeasonNote(layer.seasonNote());
    }
    double aspect = 1.4;
    if (m_view && m_view->height() > 0)
        aspect = double(m_view->width()) / m_view->height();
    layer.feed(mediaTime, date, m_scene.cameraNode()->worldTransform(), distance, aspect, seasonBand);
    setCoveredLabels(computeCoveredLabels());
}

} // namespace wayvista
