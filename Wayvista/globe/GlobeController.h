#pragma once
// The one holder of the globe's state: where the camera is and how it moves,
// which pins, clusters, labels and cruise routes are shown, and what is
// selected. A 60 Hz timer moves the camera, feeds the seasonal layer and lays
// the pins and labels out again after every change. Main thread only.
#include "Wayvista/globe/GlobeScene.h"
#include "domain/clustering/Clusterer.h"
#include "domain/cruises/Cruise.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"
#include "domain/support/Date.h"
#include "platform/gl/SceneView.h"
#include "platform/scene/RenderList.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace wayvista {

class AppModel;

// One count badge over a cluster of several places, in view points (origin
// top left).
struct ClusterLabel {
    int id = 0; // index of the cluster in GlobeController::clusters()
    QPointF point;
    int count = 0;
    bool lit = false; // some member is visited

    bool operator==(const ClusterLabel&) const = default;
};

// The "Start", "End" or "Start · End" label of the selected cruise.
struct CruiseLabel {
    QString id; // "s", "e" or "se"
    QPointF point;
    QString text;

    bool operator==(const CruiseLabel&) const = default;
};

// A cruise port pin as clicks are tested against it.
struct CruisePin {
    sitemere::GeoPoint point;
    QUuid cruise;

    bool operator==(const CruisePin&) const = default;
};

class GlobeController : public QObject {
    Q_OBJECT
    // The overlay's fields: each notifies only when its value really changes.
    Q_PROPERTY(std::vector<wayvista::ClusterLabel> labels READ labels NOTIFY labelsChanged)
    Q_PROPERTY(std::vector<wayvista::CruiseLabel> cruiseLabels READ cruiseLabels NOTIFY cruiseLabelsChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    Q_PROPERTY(std::optional<QString> seasonNote READ seasonNote NOTIFY seasonNoteChanged)
    Q_PROPERTY(std::set<int> coveredLabels READ coveredLabels NOTIFY coveredLabelsChanged)

  public:
    // Media time: a monotonic clock in seconds.
    using Clock = std::function<double()>;
    // The calendar date the seasons are judged by.
    using SeasonClock = std::function<sitemere::Date()>;

    struct Camera {
        double latitude = 28;
        double longitude = -50;
        double distance = 4.4; // globe radii from the centre
        bool operator==(const Camera&) const = default;
    };

    // One animated camera move; `to.longitude` is within 180° of the start.
    struct Flight {
        Camera from;
        Camera to;
        double start = 0;    // media time
        double duration = 0; // seconds
        double arc = 0;      // extra distance at mid-flight, globe radii
        bool operator==(const Flight&) const = default;
    };

    // Drag inertia in degrees per second.
    struct Velocity {
        double longitude = 0;
        double latitude = 0;
        bool operator==(const Velocity&) const = default;
    };

    static constexpr double minDistance = 1.08;
    static constexpr double maxDistance = 6.5;
    static constexpr double maxLatitude = 85;
    // The camera sees 32° across the narrower side of the view.
    static constexpr double halfFieldTangent = 0.2867453857588079;
    static constexpr double tickInterval = 1.0 / 60.0;
    // Labels and hit tests project points this far above the surface.
    static constexpr double lift = 1.004;

    // The clock defaults to the system's monotonic clock.
    explicit GlobeController(Clock clock = {}, QObject* parent = nullptr);
    ~GlobeController() override;
    GlobeController(const GlobeController&) = delete;
    GlobeController& operator=(const GlobeController&) = delete;

    // --- Written by the app model -------------------------------------------
    QPointer<AppModel> model; // weak: the app model owns this controller
    bool spinAllowed = true;
    bool seasonalEnabled = true;
    double nextSeasonCheck = 0; // media time of the next season check; 0: next tick
    std::optional<sitemere::Place> selected;
    bool dirty = true; // lay pins and labels out at the end of the next tick

    // --- Camera, written by this controller and by the input view -----------
    double lat = 28;
    double lon = -50;      // unwrapped; the idle spin lets it grow
    double distance = 4.4; // writers keep it within minDistance ... maxDistance
    std::optional<Flight> flight;
    Velocity velocity;
    bool dragging = false;
    double lastInteraction = 0;           // media time
    double lastTick = 0;                  // media time
    std::optional<SeasonBand> seasonBand; // handed to the season scene; never set here
    bool facedEve = false;                // the globe has turned to a season target once

    Camera camera() const { return {lat, lon, distance}; }

    GlobeScene& scene() { return m_scene; }
    const GlobeScene& scene() const { return m_scene; }

    // --- Clocks ---------------------------------------------------------------
    double now() const { return m_clock(); }
    void setClock(Clock clock);
    sitemere::Date seasonDate() const { return m_seasonClock(); }
    // Defaults to SeasonalLayer::now().
    void setSeasonClock(SeasonClock clock);

    // --- View and timer -------------------------------------------------------
    // Keeps the view weakly and starts the 60 Hz timer unless it runs.
    void attach(platform::gl::SceneView* view);
    platform::gl::SceneView* view() const { return m_view.data(); }
    // Stops the timer (the host view goes away); a later attach starts it anew.
    void stopTimer();
    bool timerRunning() const { return m_timer.isActive(); }
    // The view's size in points; none without a view or with an empty one.
    std::optional<QSizeF> viewSize() const;
    // The shorter side of the view in points, at least 200; 800 without a view.
    double viewMinSide() const;

    // --- Camera operations ----------------------------------------------------
    // Writes the camera into the scene's rig and sets `dirty`.
    void applyCamera();
    // Starts a flight (a jump under Reduce Motion); the distance, none keeping
    // the current one, is held within 1.08 ... 6.5. A latitude or longitude
    // that is not finite is ignored.
    void flyTo(double latitude, double longitude, std::optional<double> distance = std::nullopt);
    // Flies so that the points are in view; none: latitude 25 at 4.4.
    void frame(const std::vector<sitemere::GeoPoint>& points, double margin);
    // A pointer movement in view points (y down) pans the camera.
    void drag(double dx, double dy);
    // The pointer speed in view points per second starts inertia.
    void endDrag(double vx, double vy);
    // Flies a short step; fractions of the view height.
    void nudge(double dx, double dy);
    // Degrees of arc per view point at the current distance.
    double degreesPerPoint() const;

    // One step of the timer.
    void tick();
    // Keeps the 32° field on the narrower side of the view.
    void updateProjectionDirection();
    // The season check once a second, the season frame, the covered labels.
    void seasonTick(double mediaTime);

    // --- Projection ------------------------------------------------------------
    // A world point in view points (origin top left); none without a view, or
    // behind the camera or beyond the far plane.
    std::optional<QPointF> project(const platform::scene::Vec3& world) const;
    // Whether the globe hides a world point from the camera.
    bool isOccluded(const platform::scene::Vec3& world) const;
    // The unit vector from the globe's centre towards the camera.
    sitemere::Vector3 cameraDirection() const;

    // Projects many points through one camera: made once per pass.
    class Projector {
      public:
        Projector(const platform::scene::ViewProjection& camera, const sitemere::Vector3& towardsCamera,
                  double distance);
        std::optional<QPointF> project(const platform::scene::Vec3& world) const;
        // A point of the globe (a unit vector) projected `lift` above the
        // surface, when it lies more than `margin` inside the visible horizon.
        std::optional<QPointF> visible(const sitemere::Vector3& unit, double margin) const;

      private:
        platform::scene::ViewProjection m_camera;
        sitemere::Vector3 m_towards;
        double m_horizon;
    };
    // None without a view.
    std::optional<Projector> projector() const;

    // --- Pins, clusters and labels ------------------------------------------------
    void setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log, bool frame);
    void framePlaces(const std::vector<sitemere::Place>& places);
    // Pin and halo scale, clusters on a level change, selection ring, labels.
    void relayout();
    void updatePins();
    PinQuad pinQuad(int cluster) const;
    void updateLabels();
    // Ids of the labels under the Christmas sleigh on screen; empty without it.
    std::set<int> computeCoveredLabels() const;
    // Ids of the labels closer than `reach` points to the segment a–b.
    static std::set<int> labelsNearSegment(const std::vector<ClusterLabel>& labels, QPointF a, QPointF b,
                                           double reach);

    const std::vector<sitemere::Place>& places() const { return m_places; }
    const std::vector<sitemere::ClusterInput>& inputs() const { return m_inputs; }
    const std::vector<sitemere::PinCluster>& clusters() const { return m_clusters; }
    static constexpr int noLevel = std::numeric_limits<int>::min();
    int clusterLevel() const { return m_clusterLevel; }
    // The zoom level of a distance: one step per factor 1.18 of (distance − 1).
    static int zoomLevel(double distance);
    // The cluster radius (radians) of a level for a view's shorter side.
    static double clusterRadius(int level, double viewMinSide);

    // --- Cruises ---------------------------------------------------------------
    void setCruises(std::vector<sitemere::Cruise> cruises, const std::optional<sitemere::Cruise>& selected);
    void updateCruiseLabels();
    // The cruises drawn, the selected one appended when the list lacks it.
    const std::vector<sitemere::Cruise>& cruises() const { return m_cruiseList; }
    const std::optional<sitemere::Cruise>& selectedCruise() const { return m_selectedCruise; }
    // End pins, then ports of call, in reverse drawing order: the pin drawn
    // on top comes first.
    const std::vector<CruisePin>& cruisePins() const { return m_cruisePins; }

    // --- Picking and input --------------------------------------------------------
    static constexpr double pickMargin = 0.02;
    static constexpr double placePickRadius = 16;   // points, a cluster of one
    static constexpr double clusterPickRadius = 22; // points, two or more
    static constexpr double cruisePinPickRadius = 16;
    static constexpr double selectedCruiseBonus = 4; // points nearer
    static constexpr double seasonalMinimumRadius = 30;
    // At or below this a click on a cluster lists its places.
    static constexpr double clusterListDistance = minDistance + 0.06;
    static constexpr double placeFlightDistance = 2.2;

    // A click at a view point (top left origin): the sleigh, then a cruise
    // pin, then a cluster of places.
    void click(double x, double y);
    // Flies towards the cluster under the point, else zooms in on the spot.
    void doubleClick(double x, double y);
    bool hitSeasonal(double x, double y) const;
    // The cruise of the nearest port pin under the point.
    std::optional<QUuid> hitCruisePin(double x, double y) const;
    std::optional<sitemere::PinCluster> hitCluster(double x, double y) const;
    // Zooms at once: a factor above 1 brings the camera closer. Ends any
    // flight; a factor that is not a positive number is ignored.
    void zoomBy(double factor);

    // --- Observed -----------------------------------------------------------------
    const std::vector<ClusterLabel>& labels() const { return m_labels; }
    const std::vector<CruiseLabel>& cruiseLabels() const { return m_cruiseLabels; }
    bool moving() const { return m_moving; }
    const std::optional<QString>& seasonNote() const { return m_seasonNote; }
    const std::set<int>& coveredLabels() const { return m_coveredLabels; }

  signals:
    void labelsChanged();
    void cruiseLabelsChanged();
    void movingChanged();
    void seasonNoteChanged();
    void coveredLabelsChanged();

  private:
    bool stepFlight(double mediaTime);
    bool stepInertia(double dt);
    bool stepIdleSpin(double mediaTime, double dt);
    std::optional<double> seasonTarget(sitemere::Date date) const;
    void setLabels(std::vector<ClusterLabel> labels);
    void setCruiseLabels(std::vector<CruiseLabel> labels);
    void setMoving(bool moving);
    void setSeasonNote(std::optional<QString> note);
    void setCoveredLabels(std::set<int> covered);
    int pinRow(const sitemere::Place& place) const;

    Clock m_clock;
    SeasonClock m_seasonClock;
    GlobeScene m_scene;
    QPointer<platform::gl::SceneView> m_view;
    QTimer m_timer;

    std::vector<ClusterLabel> m_labels;
    std::vector<CruiseLabel> m_cruiseLabels;
    bool m_moving = false;
    std::optional<QString> m_seasonNote;
    std::set<int> m_coveredLabels;

    std::vector<sitemere::Place> m_places;
    std::vector<sitemere::ClusterInput> m_inputs;
    std::vector<sitemere::PinCluster> m_clusters;
    int m_clusterLevel = noLevel;

    std::vector<sitemere::Cruise> m_cruiseList;
    std::optional<sitemere::Cruise> m_selectedCruise;
    std::vector<CruisePin> m_cruisePins;
};

} // namespace wayvista
