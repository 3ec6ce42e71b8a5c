#pragma once
// The globe's camera and how it moves: where it is, animated flights,
// framing a set of points, drag and its inertia, and the idle spin. Plain
// state stepped by the controller's tick, which writes the camera into the
// scene; what the view and the app decide is handed in.
#include "Wayvista/globe/GlobeViewport.h"
#include "domain/geo/GeoPoint.h"

#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

namespace wayvista {

// One animated camera move; `to.longitude` is within 180° of the start.
struct CameraFlight {
    GlobeCamera from;
    GlobeCamera to;
    double start = 0;    // media time
    double duration = 0; // seconds
    double arc = 0;      // extra distance at mid-flight, globe radii
    bool operator==(const CameraFlight&) const = default;
};

// Drag inertia in degrees per second.
struct CameraVelocity {
    double longitude = 0;
    double latitude = 0;
    bool operator==(const CameraVelocity&) const = default;
};

class CameraMotion {
  public:
    static constexpr double minDistance = 1.08;
    static constexpr double maxDistance = 6.5;
    static constexpr double maxLatitude = 85;
    // Seconds without interaction before the idle spin sets in.
    static constexpr double spinDelay = 8;

    static double clampLatitude(double latitude);

    GlobeCamera camera() const { return {m_lat, m_lon, m_distance}; }
    double distance() const { return m_distance; }
    const std::optional<CameraFlight>& flight() const { return m_flight; }
    const CameraVelocity& velocity() const { return m_velocity; }
    bool dragging() const { return m_dragging; }
    // Inertia still carries the camera.
    bool coasting() const;
    // Media time of the last interaction, from which the idle spin waits.
    double lastInteraction() const { return m_lastInteraction; }
    void touch(double mediaTime) { m_lastInteraction = mediaTime; }
    // Turns the camera to a longitude at once (a season's target).
    void faceLongitude(double longitude) { m_lon = longitude; }

    // Each returns whether the camera changed, or started a flight: the
    // controller then writes it into the scene.
    bool jumpTo(const GlobeCamera& to, double mediaTime);
    void stop();
    void beginDrag(double mediaTime);
    bool flyTo(double latitude, double longitude, std::optional<double> distance, double mediaTime, bool reduceMotion);
    // Flies so that the points are in view, fitted to the framing area of a
    // view of `size` when both are given.
    bool frame(const std::vector<sitemere::GeoPoint>& points, double margin, const std::optional<QSizeF>& size,
               const std::optional<QRectF>& area, double mediaTime, bool reduceMotion);
    // A drag by view points at `degreesPerPoint`.
    bool drag(double dx, double dy, double degreesPerPoint, double mediaTime);
    void endDrag(double vx, double vy, double degreesPerPoint, double mediaTime, bool reduceMotion);
    bool zoomBy(double factor, double mediaTime);

    // The steps of a tick; each returns whether the camera moved.
    bool stepFlight(double mediaTime);
    bool stepInertia(double dt);
    // The spin turns towards the target, asked for once the spin is due,
    // when there is one; `spinSpeed` gets the degrees per second it turned.
    bool stepIdleSpin(double mediaTime, double dt, const std::function<std::optional<double>()>& target,
                      double& spinSpeed);

  private:
    double m_lat = 28;
    double m_lon = -50;      // unwrapped; the idle spin lets it grow
    double m_distance = 4.4; // kept within minDistance ... maxDistance
    std::optional<CameraFlight> m_flight;
    CameraVelocity m_velocity;
    bool m_dragging = false;
    double m_lastInteraction = 0; // media time
};

} // namespace wayvista
