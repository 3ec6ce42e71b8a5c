#pragma once

#include "Wayvista/globe/GlobeScene.h"
#include "domain/cruises/Cruise.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace wayvista {

class AppModel;

// The globe's camera, pins, cruise routes and selection, on the main thread.
// What it is given is kept as it was given, so that the app model's effects
// can be observed; the camera moves straight to where it is sent.
class GlobeController : public QObject {
    Q_OBJECT

public:
    struct Camera {
        double latitude = 28;
        double longitude = -50;
        double distance = 4.4; // globe radii from the centre
        bool operator==(const Camera&) const = default;
    };

    // A request to show a set of points.
    struct Framing {
        std::vector<sitemere::GeoPoint> points;
        double margin = 1;
        bool operator==(const Framing&) const = default;
    };

    static constexpr double minDistance = 1.08;
    static constexpr double maxDistance = 6.5;

    explicit GlobeController(QObject* parent = nullptr);

    // Set by the app model: a weak reference back to it, the idle spin, the
    // seasonal scenes, when to plan the season next (seconds on the media
    // clock; 0 plans on the next frame), the selected place and whether pins
    // and labels must be laid out again.
    QPointer<AppModel> model;
    bool spinAllowed = true;
    bool seasonalEnabled = true;
    double nextSeasonCheck = 0;
    std::optional<sitemere::Place> selected;
    bool dirty = true;

    GlobeScene& scene() { return m_scene; }
    const GlobeScene& scene() const { return m_scene; }

    // Replaces the pins and marks them for clustering again; with `frame` and
    // at least one place, shows them all (margin 1).
    void setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log, bool frame);
    // Replaces the routes to draw and the selected cruise.
    void setCruises(std::vector<sitemere::Cruise> cruises, const std::optional<sitemere::Cruise>& selected);
    // Sends the camera to a point; the distance (none keeps the current one)
    // is held within 1.08 ... 6.5 globe radii.
    void flyTo(double latitude, double longitude, std::optional<double> distance = std::nullopt);
    // Turns the camera to the mean direction of the points; none: latitude 25
    // at distance 4.4.
    void frame(const std::vector<sitemere::GeoPoint>& points, double margin);

    const std::vector<sitemere::Place>& places() const { return m_places; }
    const sitemere::VisitLog& log() const { return m_log; }
    bool needsClustering() const { return m_needsClustering; }
    const std::vector<sitemere::Cruise>& cruises() const { return m_cruises; }
    const std::optional<sitemere::Cruise>& selectedCruise() const { return m_selectedCruise; }
    const Camera& camera() const { return m_camera; }
    // The last framing asked for, and how many camera moves (flights and
    // framings) there were.
    const std::optional<Framing>& lastFraming() const { return m_lastFraming; }
    int cameraMoves() const { return m_cameraMoves; }
    int setPlacesCount() const { return m_setPlacesCount; }
    int setCruisesCount() const { return m_setCruisesCount; }

private:
    GlobeScene m_scene;
    std::vector<sitemere::Place> m_places;
    sitemere::VisitLog m_log;
    bool m_needsClustering = true;
    std::vector<sitemere::Cruise> m_cruises;
    std::optional<sitemere::Cruise> m_selectedCruise;
    Camera m_camera;
    std::optional<Framing> m_lastFraming;
    int m_cameraMoves = 0;
    int m_setPlacesCount = 0;
    int m_setCruisesCount = 0;
};

} // namespace wayvista
