#pragma once
// The one holder of the globe's state: where the camera is and how it moves,
// which pins, clusters, labels and cruise routes are shown, and what is
// selected. A timer moves the camera, feeds the seasonal layer and lays the
// pins and labels out again after every change; it ticks at 60 Hz while
// something moves or animates, at the idle spin's pace while only that turns
// the globe, and about once a second otherwise. The view is asked for a frame
// only when what it shows changed. What a click means to the rest of the
// program is reported by signals; the controller knows nothing of the app.
// Its parts own their shares: the view link (the view and the uploads that
// wait for it), the camera, the place pins, the cruises, the seasons and the
// picker (what a click hits). The controller owns them, paces them with its
// timer and reports their changes. Main thread only.
#include "Wayvista/globe/CameraMotion.h"
#include "Wayvista/globe/CruiseLayout.h"
#include "Wayvista/globe/GlobeCameraControl.h"
#include "Wayvista/globe/GlobeHitTest.h"
#include "Wayvista/globe/GlobePicker.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeSeasonControl.h"
#include "Wayvista/globe/GlobeViewLink.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "Wayvista/globe/PinLayout.h"
#include "domain/clustering/Clusterer.h"
#include "domain/cruises/Cruise.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"
#include "domain/support/Date.h"
#include "platform/gl/SceneView.h"
#include "platform/scene/RenderList.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wayvista {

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
    using Camera = GlobeCamera;

    // Drag inertia in degrees per second.
    using Velocity = CameraVelocity;

    static constexpr double minDistance = CameraMotion::minDistance;
    static constexpr double tickInterval = 1.0 / 60.0;
    // The timer's pace, in milliseconds: while anything moves or animates;
    // while only a seasonal scene or the selection ring animates, which 30
    // frames a second carry; the longest step of the idle spin (its camera
    // step is measured, so it keeps its speed); and while nothing moves,
    // when only the once-a-second season check and the start of the idle
    // spin are waited for.
    static constexpr int activeIntervalMs = 16;
    static constexpr int animationIntervalMs = 33;
    static constexpr int slowestSpinIntervalMs = 250;
    static constexpr int idleIntervalMs = 1000;
    // The idle spin is drawn when the globe's centre has moved about this
    // many view points: a smaller step is hardly seen, and each frame costs
    // a software renderer as much as a large one.
    static constexpr double spinStepPoints = 1.0;

    // The clock defaults to the system's monotonic clock.
    explicit GlobeController(Clock clock = {}, QObject* parent = nullptr);
    ~GlobeController() override;
    GlobeController(const GlobeController&) = delete;
    GlobeController& operator=(const GlobeController&) = delete;

    GlobeScene& scene() { return m_scene; }
    const GlobeScene& scene() const { return m_scene; }

    // --- What the app decides -------------------------------------------------
    // The idle spin, when nothing is selected and motion is not reduced.
    bool spinAllowed() const { return m_spinAllowed; }
    void setSpinAllowed(bool allowed) {
        m_spinAllowed = allowed;
        wake();
    }
    // Seasonal scenes; a change is looked at on the next tick.
    bool seasonalEnabled() const { return m_seasons.enabled(); }
    void setSeasonalEnabled(bool enabled);
    // The place with the pulsing ring; it also stops the idle spin.
    const std::optional<sitemere::Place>& selected() const { return m_selected; }
    void setSelected(std::optional<sitemere::Place> place);
    // The band of the view the seasonal scene keeps to; none: its own choice.
    void setSeasonBand(std::optional<SeasonBand> band) {
        if (m_seasons.setBand(band))
            wake();
    }
    const std::optional<SeasonBand>& seasonBand() const { return m_seasons.band(); }

    // --- Clocks ---------------------------------------------------------------
    double now() const { return m_clock(); }
    void setClock(Clock clock);
    sitemere::Date seasonDate() const { return m_seasons.date(); }
    // Defaults to SeasonalLayer::now().
    void setSeasonClock(SeasonClock clock);
    // A season forced for this run whatever the date, or the scenes forced
    // off; the next tick looks at it.
    void setSeasonOverride(sitemere::SeasonOverride forced);

    // --- View and timer -------------------------------------------------------
    // Keeps the view weakly and starts the 60 Hz timer unless it runs.
    void attach(platform::gl::SceneView* view);
    // Until a view attaches and shows its first frame, what the scene asks to
    // upload waits: at the start the window's view comes only once the GL
    // driver has loaded, and the Earth's full map is decoded only once a
    // frame has shown its preview.
    void holdUploadsUntilAViewShows();
    platform::gl::SceneView* view() const { return m_viewLink.view(); }
    // Stops the timer (the host view goes away); a later attach starts it anew.
    void stopTimer();
    bool timerRunning() const { return m_timer.isActive(); }
    // The timer's current interval in milliseconds.
    int timerInterval() const { return m_timer.interval(); }
    // The view's size in points; none without a view or with an empty one.
    std::optional<QSizeF> viewSize() const;
    // The shorter side of the view in points, at least 200; 800 without a view.
    double viewMinSide() const;
    // What the camera sees in the view now; none without a view.
    std::optional<GlobeViewport> viewport() const;

    // --- Camera ---------------------------------------------------------------
    Camera camera() const { return m_camera.camera(); }
    const std::optional<CameraFlight>& flight() const { return m_camera.motion().flight(); }
    const Velocity& velocity() const { return m_camera.motion().velocity(); }
    bool dragging() const { return m_camera.motion().dragging(); }
    // The first season with a target has turned the globe to it.
    bool facedSeasonTarget() const { return m_seasons.facedTarget(); }

    // Puts the camera there at once (the distance held within its limits) and
    // ends any flight and inertia.
    void jumpTo(const Camera& camera);
    // Ends any flight and inertia where the camera is now.
    void stop();
    // Starts a flight (a jump under Reduce Motion); the distance, none keeping
    // the current one, is held within 1.08 ... 6.5. A latitude or longitude
    // that is not finite is ignored.
    void flyTo(double latitude, double longitude, std::optional<double> distance = std::nullopt);
    // Flies so that the points are in view; none: latitude 25 at 4.4. With a
    // framing area they fit that part of the view, centred in it.
    void frame(const std::vector<sitemere::GeoPoint>& points, double margin);
    // The part of the view, in view points, that a card over the globe leaves
    // free for frame(); none: the whole view.
    void setFramingArea(std::optional<QRectF> area) { m_camera.setFramingArea(area); }
    // A press on the globe: stops the camera and holds it for the drag.
    void beginDrag();
    // A pointer movement in view points (y down) pans the camera.
    void drag(double dx, double dy);
    // The pointer speed in view points per second starts inertia.
    void endDrag(double vx, double vy);
    // Flies a short step; fractions of the view height.
    void nudge(double dx, double dy);
    // Zooms at once: a factor above 1 brings the camera closer. Ends any
    // flight; a factor that is not a positive number is ignored.
    void zoomBy(double factor);
    // Degrees of arc per view point at the current distance.
    double degreesPerPoint() const;

    // One step of the timer.
    void tick();
    // Called by the view right before it draws a frame: lays the pins and
    // labels out for the camera and the view's size as they are now, so the
    // frame and its labels agree even when no tick came between.
    void prepareFrame();

    // --- Projection -------------------------------------------------------------
    // A world point in view points (origin top left); none without a view, or
    // behind the camera or beyond the far plane.
    std::optional<QPointF> project(const platform::scene::Vec3& world) const;
    // Whether the globe hides a world point from the camera.
    bool isOccluded(const platform::scene::Vec3& world) const;

    // --- Pins, clusters and labels ------------------------------------------------
    // The places to pin, coloured by the collection in focus (none: each
    // place by its own kind); with `frame` the camera flies to show them.
    // The shared form keeps the caller's list without copying it.
    using PlaceList = std::shared_ptr<const std::vector<sitemere::Place>>;
    void setPlaces(PlaceList places, const sitemere::VisitLog& log, const std::optional<sitemere::CollectionID>& focus,
                   bool frame);
    void setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log,
                   const std::optional<sitemere::CollectionID>& focus, bool frame);
    void framePlaces(const std::vector<sitemere::Place>& places);
    // Pin and halo scale, clusters on a level change, selection ring, labels.
    void relayout();
    PinQuad pinQuad(int cluster) const;
    // Ids of the labels closer than `reach` points to the segment a–b.
    static std::set<int> labelsNearSegment(const std::vector<ClusterLabel>& labels, QPointF a, QPointF b,
                                           double reach) {
        return PinLayout::labelsNearSegment(labels, a, b, reach);
    }

    // The clusters shown are those of the current places, at the level in
    // view, once settled: a level or a list of many places is clustered on a
    // worker thread, and until it arrives the clusters shown before stay
    // (clicks then still pick from the places they were made of).
    const std::vector<sitemere::Place>& places() const { return m_pins.places(); }
    const std::vector<sitemere::ClusterInput>& inputs() const { return m_pins.levels().inputs(); }
    const std::vector<sitemere::PinCluster>& clusters() const { return m_pins.levels().clusters(); }
    const std::vector<int>& clusterOfPin() const { return m_pins.levels().clusterOfPin(); }
    static constexpr int noLevel = ClusterLevels::noLevel;
    int clusterLevel() const { return m_pins.levels().level(); }
    // The zoom level of a distance: one step per factor 1.18 of (distance − 1).
    static int zoomLevel(double distance) { return PinLayout::zoomLevel(distance); }
    // The cluster radius (radians) of a level for a view's shorter side.
    static double clusterRadius(int level, double viewMinSide) { return PinLayout::clusterRadius(level, viewMinSide); }

    // --- Cruises ---------------------------------------------------------------
    void setCruises(std::vector<sitemere::Cruise> cruises, const std::optional<sitemere::Cruise>& selected);
    // The cruises drawn, the selected one appended when the list lacks it.
    const std::vector<sitemere::Cruise>& cruises() const { return m_cruises.cruises(); }
    const std::optional<sitemere::Cruise>& selectedCruise() const { return m_cruises.selected(); }
    // End pins, then ports of call, in reverse drawing order: the pin drawn
    // on top comes first.
    const std::vector<CruisePin>& cruisePins() const { return m_cruises.pins(); }

    // --- Picking and input --------------------------------------------------------
    static constexpr double pickMargin = GlobeHitTest::pickMargin;

    // A click at a view point (top left origin): the sleigh, then a cruise
    // pin, then a cluster of places. What it hit is reported by a signal.
    void click(double x, double y);
    // Flies towards the cluster under the point, else zooms in on the spot.
    void doubleClick(double x, double y);
    bool hitSeasonal(double x, double y) const;
    // The cruise of the nearest port pin under the point.
    std::optional<QUuid> hitCruisePin(double x, double y) const;
    // The nearest cluster under the point, as its index in clusters().
    std::optional<int> hitCluster(double x, double y) const;
    // Picks the place after the selected one among those in view (before
    // it, backwards), as a click on its pin would; the first (or last) when
    // the selected one is not in view.
    void pickNextInView(bool forward);

    // --- Observed -----------------------------------------------------------------
    const std::vector<ClusterLabel>& labels() const { return m_pins.labels(); }
    const std::vector<CruiseLabel>& cruiseLabels() const { return m_cruises.labels(); }
    bool moving() const { return m_moving; }
    // The last tick turned the globe by the idle spin alone.
    bool spinning() const { return m_spinSpeed > 0; }
    // The Earth is on screen: its first texture has arrived.
    bool earthShown() const { return m_earthShown; }
    const std::optional<QString>& seasonNote() const { return m_seasons.note(); }
    const std::set<int>& coveredLabels() const { return m_coveredLabels; }

  signals:
    // The view should draw a new frame: the camera, the pins, the labels or
    // the scene changed, or an animation runs. Never emitted from prepareFrame.
    void redrawNeeded();
    // Only this part of the view (points) changed since the last frame: the
    // selection ring pulsed. Never emitted from prepareFrame.
    void areaRedrawNeeded(const QRectF& area);
    void labelsChanged();
    void cruiseLabelsChanged();
    void movingChanged();
    void earthShownChanged();
    void seasonNoteChanged();
    void coveredLabelsChanged();

    // A click chose one place; the camera is already flying to it.
    void placeClicked(const QString& placeID);
    // A click at close range on a cluster of several places asks for their list.
    void clusterListRequested(const std::vector<QString>& placeIDs);
    // A click on a port pin of this cruise.
    void cruiseClicked(const QUuid& cruiseID);
    // A click on the seasonal scene's sleigh (or what stands in for it)
    // answered with a line to show.
    void seasonalTapped(const QString& line);

  private:
    // The layout is stale: lay it out at the next tick or frame, whichever
    // comes first.
    void markDirty();
    // Asks the view for a frame, unless one is being drawn right now.
    void requestFrame();
    // Back to the fast pace at once, when the timer runs slower.
    void wake();
    // Lays the pins and labels out when the layout is stale or the view's
    // size changed since the last layout.
    void layoutIfNeeded();
    // Whether a shown part of the scene animates by itself every frame: the
    // pulsing selection ring or an animated seasonal scene.
    bool sceneAnimates() const;
    // Where the pulsing ring can reach on screen at its largest; none
    // without a view or when part of it is behind the camera.
    std::optional<QRectF> ringArea() const;
    // Sets the timer's interval for what happens next; the fast pace while a
    // seasonal scene is being prepared or a texture loads, so it shows soon.
    void pace(double mediaTime, bool preparing);
    // Whether the idle spin may turn the globe now.
    bool spinMayRun() const;
    // Keeps the 32° field on the narrower side of the view.
    void updateProjectionDirection();
    void updateLabels();
    void updateCruiseLabels();
    void setMoving(bool moving);
    void setCoveredLabels(std::set<int> covered);

    Clock m_clock;
    GlobeScene m_scene;
    GlobeViewLink m_viewLink{m_scene, *this};
    QTimer m_timer;

    // What the app decided.
    bool m_spinAllowed = true;
    std::optional<sitemere::Place> m_selected;

    // The owned parts.
    GlobeCameraControl m_camera{
        m_scene, m_viewLink, {[this] { return now(); }, [this] { markDirty(); }, [this] { wake(); }}};
    PinLayout m_pins{m_scene, [this] { markDirty(); }};
    CruiseLayout m_cruises;
    GlobeSeasonControl m_seasons{
        m_scene, m_viewLink, m_camera, {[this] { requestFrame(); }, [this] { emit seasonNoteChanged(); }}};
    GlobePicker m_picker{{m_scene, m_viewLink, m_camera, m_seasons, m_pins, m_cruises, m_selected},
                         {[this] { return now(); }, [this](const QString& placeID) { emit placeClicked(placeID); },
                          [this](const std::vector<QString>& placeIDs) { emit clusterListRequested(placeIDs); },
                          [this](const QUuid& cruiseID) { emit cruiseClicked(cruiseID); },
                          [this](const QString& line) { emit seasonalTapped(line); }}};

    // The tick's bookkeeping.
    double m_lastTick = 0;               // media time
    bool m_dirty = true;                 // lay pins and labels out at the end of the next tick
    std::optional<QSizeF> m_laidOutSize; // the view's size at the last layout
    bool m_inFrame = false;              // prepareFrame is running
    double m_spinSpeed = 0;              // degrees per second of the last idle-spin step
    bool m_seasonWasPreparing = false;   // a seasonal scene was being prepared at the last tick

    // What observers see.
    bool m_moving = false;
    bool m_earthShown = false;
    std::set<int> m_coveredLabels;
};

} // namespace wayvista
