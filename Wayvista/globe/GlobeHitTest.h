#pragma once
// What lies under a point of the view: the seasonal scene's sleigh, a cruise
// port pin, a cluster of places. Plain queries against what the controller
// shows; what a click then means stays with the controller.
#include "Wayvista/globe/CruiseLayout.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "domain/clustering/Clusterer.h"
#include "domain/places/Place.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wayvista {

class SeasonalLayer;

struct GlobeHitTest {
    GlobeHitTest() = delete;

    static constexpr double pickMargin = 0.02;
    static constexpr double placePickRadius = 16;   // points, a cluster of one
    static constexpr double clusterPickRadius = 22; // points, two or more
    static constexpr double cruisePinPickRadius = 16;
    static constexpr double selectedCruiseBonus = 4; // points nearer
    static constexpr double seasonalMinimumRadius = 30;

    static bool hitSeasonal(const SeasonalLayer& seasonal, const std::optional<GlobeViewport>& through, double x,
                            double y);
    // The cruise of the nearest port pin under the point; the selected
    // cruise's pins count as a little nearer.
    static std::optional<QUuid> hitCruisePin(const std::vector<CruisePin>& pins,
                                             const std::optional<sitemere::Cruise>& selected,
                                             const std::optional<GlobeViewport>& through, double x, double y);
    // The nearest cluster under the point, as its index in `clusters`.
    static std::optional<int> hitCluster(const std::vector<sitemere::PinCluster>& clusters,
                                         const std::optional<GlobeViewport>& through, double x, double y);

    // The places of one cluster: their ids, and where the last of them stands.
    struct Members {
        std::vector<QString> ids;
        std::optional<sitemere::GeoPoint> last;
    };
    static Members members(const std::vector<int>& clusterOfPin, int cluster,
                           const std::vector<sitemere::Place>& places);
};

} // namespace wayvista
