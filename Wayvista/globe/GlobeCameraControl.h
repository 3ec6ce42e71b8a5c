#pragma once
// The globe's camera as the controller drives it: the camera motion it owns,
// the requests that move it (jumps, flights, framing, drag, nudges, zoom)
// and the rig in the scene it writes the camera into.
#include "Wayvista/globe/CameraMotion.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"

#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace wayvista {

class GlobeScene;
class GlobeViewLink;

// Each move that changes the camera writes it into the scene and reports
// `moved`; a drag's start and end report `woken` so the pace quickens.
// Main thread only.
class GlobeCameraControl {
  public:
    struct Hooks {
        std::function<double()> now; // media time
        std::function<void()> moved; // the camera changed: lay out and draw anew
        std::function<void()> woken; // a drag began or ended
    };

    GlobeCameraControl(GlobeScene& scene, const GlobeViewLink& view, Hooks hooks);
    GlobeCameraControl(const GlobeCameraControl&) = delete;
    GlobeCameraControl& operator=(const GlobeCameraControl&) = delete;

    GlobeCamera camera() const { return m_motion.camera(); }
    double distance() const { return m_motion.distance(); }
    // The motion itself, for the tick that steps it.
    CameraMotion& motion() { return m_motion; }
    const CameraMotion& motion() const { return m_motion; }

    // Writes the camera into the scene's rig and reports `moved`.
    void apply();
    // Degrees of arc per view point at the current distance.
    double degreesPerPoint() const;

    void jumpTo(const GlobeCamera& camera);
    void stop();
    void flyTo(double latitude, double longitude, std::optional<double> distance);
    void frame(const std::vector<sitemere::GeoPoint>& points, double margin);
    void framePlaces(const std::vector<sitemere::Place>& places);
    void setFramingArea(std::optional<QRectF> area) { m_framingArea = area; }
    void beginDrag();
    void drag(double dx, double dy);
    void endDrag(double vx, double vy);
    void nudge(double dx, double dy);
    void zoomBy(double factor);

  private:
    GlobeScene& m_scene;
    const GlobeViewLink& m_view;
    Hooks m_hooks;
    CameraMotion m_motion;
    std::optional<QRectF> m_framingArea;
};

} // namespace wayvista
