/*
 * Keeps one camera pose, made of latitude, longitude and distance from the globe's centre in globe
 * radii, and changes it at once or step by step. Framing reduces a set of points to a centre and a
 * spread, derives a distance, and hands the result to flyTo, which stores a flight or, under
 * reduced motion, sets the pose directly. A stored flight, the velocity left by a drag and the
 * idle spin move nothing by themselves: the step methods advance them from the times passed in.
 * Jumps, flights, drags and zooms record their time, which holds the idle spin back.
 */
#include "Wayvista/globe/CameraMotion.h"

#include "Wayvista/globe/Longitude.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista {

namespace {

constexpr double degrees = 180 / std::numbers::pi;

// Both vectors must have unit length. Rounding can put the dot product of two equal ones just
// above 1, where acos gives NaN, hence the clamp.
double angleBetween(const sitemere::Vector3& a, const sitemere::Vector3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::clamp(dot, -1.0, 1.0));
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
    // The floor of 0.3 keeps a sliver of an area from pushing the camera far out.
    const double share =
        std::clamp(std::min(free.width(), free.height()) / std::min(size->width(), size->height()), 0.3, 1.0);
    // The points' apparent size goes as the sine of their spread over the
    // camera's height above their rim.
    if (distance < 4.4) {
        // The height above the rim grows by 1 / share: with a spread of 0.2, a distance of 1.5 and
        // a share of 0.5, the rim is at 0.98 and the camera backs off to 0.98 + 0.52 / 0.5 = 2.02.
        const double rim = std::cos(spread);
        to.distance = std::min(rim + (distance - rim) / share, 4.4);
    }
    // The aim stays well inside the globe's outline, where a camera can put it.
    const QPointF middle(size->width() / 2, size->height() / 2);
    // Measured from the view's middle, so that shortening it pulls the aim straight towards the
    // middle, which is added back afterwards.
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
        // What lies under the aim now, compared with the centre, gives the correction in degrees.
        // The latitude limit can keep the centre from ever reaching the aim, so the tries are
        // bounded.
        const auto under = through.unproject(aim);
        if (!under)
            break;
        tried.latitude = CameraMotion::clampLatitude(tried.latitude + centre.latitude - under->latitude);
        tried.longitude += longitude::shortestTurn(centre.longitude - under->longitude);
    }
    return to; // no camera puts it there: the centre in the middle
}

} // namespace

double CameraMotion::clampLatitude(double latitude) {
    return std::clamp(latitude, -maxLatitude, maxLatitude);
}

// Inertia decays exponentially and never quite reaches zero, so a threshold ends it: from 400
// degrees per second it takes about 2.8 seconds to fall below 0.05.
bool CameraMotion::coasting() const {
    return std::hypot(m_velocity.longitude, m_velocity.latitude) > 0.05;
}

bool CameraMotion::jumpTo(const GlobeCamera& to, double mediaTime) {
    if (!std::isfinite(to.latitude) || !std::isfinite(to.longitude) || !std::isfinite(to.distance))
        return false; // nowhere to go; the camera stays where it is
    // Either of these would carry the camera on from the new pose at the next step.
    m_flight.reset();
    m_velocity = {};
    m_lat = clampLatitude(to.latitude);
    m_lon = to.longitude;
    m_distance = std::clamp(to.distance, minDistance, maxDistance);
    m_lastInteraction = mediaTime;
    return true;
}

// The camera stays at the pose the last step gave it, part-way along a flight if one was under
// way. The dragging flag and the interaction time are left alone.
void CameraMotion::stop() {
    m_flight.reset();
    m_velocity = {};
}

void CameraMotion::beginDrag(double mediaTime) {
    stop();
    m_dragging = true;
    m_lastInteraction = mediaTime;
}

bool CameraMotion::flyTo(double latitude, double longitudeTarget, std::optional<double> distanceTarget,
                         double mediaTime, bool reduceMotion) {
    if (!std::isfinite(latitude) || !std::isfinite(longitudeTarget))
        return false; // nowhere to go; the camera stays where it is
    m_lastInteraction = mediaTime;
    m_velocity = {};
    // Takes the short way round: from 170, a target of -170 becomes 190, a turn of 20 degrees
    // instead of 340.
    const double targetLongitude = longitude::unwrapNear(longitudeTarget, m_lon);
    double targetDistance = distanceTarget && std::isfinite(*distanceTarget) ? *distanceTarget : m_distance;
    targetDistance = std::clamp(targetDistance, minDistance, maxDistance);

    if (reduceMotion) {
        // A jump; a flight still under way would otherwise carry the camera off again.
        m_flight.reset();
        m_lat = latitude;
        m_lon = targetLongitude;
        m_distance = targetDistance;
        return true;
    }

    const double angle = angleBetween(sitemere::GeoPoint{m_lat, m_lon}.unitVector(),
                                      sitemere::GeoPoint{latitude, targetLongitude}.unitVector()) *
                         degrees;
    CameraFlight next;
    next.from = camera();
    next.to = {latitude, targetLongitude, targetDistance};
    next.start = mediaTime;
    // A turn of 90 degrees takes 0.6 + 1.1 = 1.7 seconds; even a pure zoom takes 1.1, so the
    // duration is never zero. The arc grows with the turn and is zero without one.
    next.duration = angle / 180 * 1.2 + 1.1;
    next.arc = std::max(0.25 * (targetDistance + m_distance), 0.4) * std::min(angle / 70, 1.4);
    m_flight = next;
    return true;
}

// The centre is the direction of the summed unit vectors, which holds across the date line: 179
// and -179 on the equator meet at 180, where averaging the longitudes would give 0.
bool CameraMotion::frame(const std::vector<sitemere::GeoPoint>& points, double margin,
                         const std::optional<QSizeF>& size, const std::optional<QRectF>& area, double mediaTime,
                         bool reduceMotion) {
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
    // The sum vanishes without usable points, or when they cancel out as two opposite ones do.
    // There is no centre then, so a distant view at the present longitude is shown.
    if (!(length > 1e-6))
        return flyTo(25, m_lon, 4.4, mediaTime, reduceMotion);
    const sitemere::Vector3 mean{sum[0] / length, sum[1] / length, sum[2] / length};
    const sitemere::GeoPoint centre = sitemere::GeoPoint::fromUnitVector(mean);
    double spread = 0;
    for (const sitemere::Vector3& unit : units)
        spread = std::max(spread, angleBetween(mean, unit));
    if (spread > 1.2) {
        const GlobeCamera to = framedCamera(centre, spread, 4.4, size, area);
        return flyTo(to.latitude, to.longitude, to.distance, mediaTime, reduceMotion);
    }
    // From distance d the horizon lies acos(1 / d) away from the point below the camera, so 1 /
    // cos(widened) is the least distance that brings the widened rim into view. The cap at 1.25
    // keeps that term at about 3.17 or less.
    const double widened = std::min(1.1 * spread, 1.25);
    const double needed = std::max(1 / std::cos(widened), 1 + spread * 1.15 / GlobeViewport::halfFieldTangent * 0.8);
    // The margin scales the height above the surface, not the distance from the centre. A single
    // point gets the least reach of 0.35, so a margin of 1.2 puts the camera at 1.42.
    const double reach = needed >= 1.35 ? std::min(needed, 4.4) - 1 : 0.35;
    const GlobeCamera to = framedCamera(centre, spread, std::min(1 + margin * reach, 4.4), size, area);
    return flyTo(to.latitude, to.longitude, to.distance, mediaTime, reduceMotion);
}

bool CameraMotion::drag(double dx, double dy, double degreesPerPoint, double mediaTime) {
    // A NaN let in here would stay in the pose, since later drags only add to it.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    m_lon -= dx * degreesPerPoint;
    m_lat = clampLatitude(m_lat + dy * degreesPerPoint);
    m_lastInteraction = mediaTime;
    return true;
}

void CameraMotion::endDrag(double vx, double vy, double degreesPerPoint, double mediaTime, bool reduceMotion) {
    m_dragging = false;
    if (reduceMotion || !std::isfinite(vx) || !std::isfinite(vy)) {
        m_velocity = {};
    } else {
        m_velocity = {-vx * degreesPerPoint, vy * degreesPerPoint};
        const double speed = std::hypot(m_velocity.longitude, m_velocity.latitude);
        // Both parts shrink by the same factor, which keeps the direction: 600 and 800 have a
        // speed of 1000 and become 240 and 320.
        if (speed > 400) {
            m_velocity.longitude *= 400 / speed;
            m_velocity.latitude *= 400 / speed;
        }
    }
    m_lastInteraction = mediaTime;
}

bool CameraMotion::zoomBy(double factor, double mediaTime) {
    if (!std::isfinite(factor) || !(factor > 0))
        return false;
    const double from = std::isfinite(m_distance) ? m_distance : maxDistance;
    m_flight.reset();
    // Zooming divides the height above the surface, so the camera nears the globe without passing
    // into it: a factor of 2 takes 4.4 to 1 + 3.4 / 2 = 2.7. Inertia is kept.
    m_distance = std::clamp(1 + (from - 1) / factor, minDistance, maxDistance);
    m_lastInteraction = mediaTime;
    return true;
}

bool CameraMotion::stepFlight(double mediaTime) {
    if (!m_flight)
        return false;
    const CameraFlight& f = *m_flight;
    double t = (mediaTime - f.start) / f.duration;
    // A time before the start holds the first pose; one that is not finite ends the flight instead
    // of spreading NaN into the camera.
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    // The end pose is copied, not interpolated, so the landing is exact. It must be read before
    // the reset, because f refers into m_flight.
    if (t >= 1) {
        m_lat = f.to.latitude;
        m_lon = longitude::normalized(f.to.longitude);
        m_distance = f.to.distance;
        m_flight.reset();
        return true;
    }
    // Cubic ease in and out: a quarter of the time covers 0.0625 of the way, three quarters cover
    // 0.9375.
    const double eased = t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
    m_lat = f.from.latitude + eased * (f.to.latitude - f.from.latitude);
    m_lon = f.from.longitude + eased * (f.to.longitude - f.from.longitude);
    // The arc lifts the camera mid-way and follows time, not the easing.
    m_distance = f.from.distance + eased * (f.to.distance - f.from.distance) + f.arc * std::sin(std::numbers::pi * t);
    return true;
}

bool CameraMotion::stepInertia(double dt) {
    m_lon += m_velocity.longitude * dt;
    m_lat = clampLatitude(m_lat + m_velocity.latitude * dt);
    // Decay by elapsed time makes the speed independent of the tick rate, as two short steps
    // multiply to the same factor as one long one.
    const double decay = std::exp(-3.2 * dt);
    m_velocity.longitude *= decay;
    m_velocity.latitude *= decay;
    return true;
}

bool CameraMotion::stepIdleSpin(double mediaTime, double dt, const std::function<std::optional<double>()>& targetOf,
                                double& spinSpeed) {
    const double idle = mediaTime - m_lastInteraction;
    if (!(idle > spinDelay))
        return false;
    // The spin fades in over four seconds: at 10 seconds idle, ramp is 0.5. The interaction time
    // is not touched here, or the spin would stop itself.
    const double ramp = std::min((idle - spinDelay) * 0.25, 1.0);
    const double before = m_lon;
    if (const auto target = targetOf()) {
        // At most 1.5 degrees per second towards the target; the clamp makes the last step end on
        // it without swinging past.
        const double step = 1.5 * ramp * dt;
        m_lon += std::clamp(longitude::shortestTurn(*target - m_lon), -step, step);
    } else {
        m_lon += ramp * dt;
    }
    // Facing the season's target the spin rests: nothing to draw.
    if (m_lon == before)
        return false;
    if (dt > 0)
        spinSpeed = std::abs(m_lon - before) / dt;
    return true;
}

} // namespace wayvista
