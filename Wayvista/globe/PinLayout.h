#pragma once
// The place pins on the globe: their clustering inputs, the clusters of the
// zoom level in view, the pin quads and scale written into the scene, the
// selection ring, and the count labels of the largest clusters in view.
// Owned by the globe controller, which decides when to lay them out.
#include "Wayvista/globe/ClusterLevels.h"
#include "Wayvista/globe/GlobeMesh.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"

#include <QPointF>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wayvista {

class GlobeScene;

// One count badge over a cluster of several places, in view points (origin
// top left).
struct ClusterLabel {
    int id = 0; // index of the cluster in GlobeController::clusters()
    QPointF point;
    int count = 0;
    bool lit = false; // some member is visited

    bool operator==(const ClusterLabel&) const = default;
};

class PinLayout {
  public:
    using PlaceList = std::shared_ptr<const std::vector<sitemere::Place>>;

    // `arrived` is called when the clusters of a level came from the worker
    // and the pins were laid out anew for them: the labels are stale.
    PinLayout(GlobeScene& scene, std::function<void()> arrived);
    PinLayout(const PinLayout&) = delete;
    PinLayout& operator=(const PinLayout&) = delete;

    // Takes the places to pin; true when the layout is stale.
    bool setPlaces(PlaceList places, const sitemere::VisitLog& log, const std::optional<sitemere::CollectionID>& focus);
    const std::vector<sitemere::Place>& places() const { return *m_places; }
    // The places the clusters shown were made of: a click picks from them.
    const std::vector<sitemere::Place>& shownPlaces() const { return *m_shownPlaces; }

    // Pin and halo scale, the clusters of the level of `distance` (asked for
    // when the level changed), the selection ring.
    void layout(double distance, double viewMinSide, const std::optional<sitemere::Place>& selected);
    // The clusters shown were made for another view shape: cluster anew.
    void invalidateClusters() { m_levels.invalidate(); }
    // Lays the labels out for the view; true when they changed.
    bool updateLabels(const GlobeViewport& through);
    const std::vector<ClusterLabel>& labels() const { return m_labels; }
    // Ids of the labels under the seasonal team on screen; the view is asked
    // for only when there are labels and a team.
    std::set<int> coveredLabels(const std::function<std::optional<GlobeViewport>()>& viewport) const;
    static std::set<int> labelsNearSegment(const std::vector<ClusterLabel>& labels, QPointF a, QPointF b, double reach);

    PinQuad pinQuad(int cluster) const;
    const ClusterLevels& levels() const { return m_levels; }

    // The zoom level of a distance: one step per factor 1.18 of (distance − 1).
    static int zoomLevel(double distance);
    // The cluster radius (radians) of a level for a view's shorter side.
    static double clusterRadius(int level, double viewMinSide);

  private:
    int pinRow(const sitemere::Place& place) const;
    // Lays the pins out anew for the clusters, and orders the clusters tried
    // for labels.
    void updatePins();
    void clustersArrived();
    // The clusters shown are of the current places: clicks pick from them.
    void showCurrentPlaces();

    GlobeScene& m_scene;
    std::function<void()> m_arrived;
    std::optional<sitemere::CollectionID> m_focus;
    PlaceList m_places = std::make_shared<const std::vector<sitemere::Place>>(); // never null
    PlaceList m_shownPlaces = m_places;
    std::vector<ClusterLabel> m_labels;
    // The clusters tried for labels, largest first, as the clusters stand.
    std::vector<int> m_labelCandidates;
    // Storage kept between layouts.
    std::vector<PinQuad> m_pinQuads;
    std::vector<std::size_t> m_labelStarts;
    std::vector<ClusterLabel> m_nextLabels;
    ClusterLevels m_levels{[this] { clustersArrived(); }}; // last: its worker goes first
};

} // namespace wayvista
