/*
 * Finds what lies under a point of the view by projecting each candidate through the viewport and
 * comparing its distance on screen with a reach. The queries keep no state, and without a viewport
 * they hit nothing. The index hitCluster returns is what members() takes to collect the places, so
 * both need data from the same clustering.
 */
#include "Wayvista/globe/GlobeHitTest.h"

#include "Wayvista/seasons/SeasonalLayer.h"

#include <cmath>

namespace wayvista {

using platform::scene::Vec3;

namespace {

double distanceBetween(QPointF a, double x, double y) {
    return std::hypot(a.x() - x, a.y() - y);
}

} // namespace

bool GlobeHitTest::hitSeasonal(const SeasonalLayer& seasonal, const std::optional<GlobeViewport>& through, double x,
                               double y) {
    const auto target = seasonal.tapTarget();
    if (!target || !through)
        return false;
    if (through->isOccluded(target->centre))
        return false; // behind the globe
    const auto centre = through->project(target->centre);
    if (!centre)
        return false;
    // However small the sleigh is on screen, it stays easy to hit.
    const Vec3 right = through->right();
    double radius = seasonalMinimumRadius;
    // The size on screen is measured to a point one target radius to the right of the centre. A
    // sleigh 12 points in radius still gets 30, one of 45 gets 45, and if the edge cannot be
    // projected the minimum stands.
    if (const auto edge = through->project(target->centre + right * target->radius)) {
        const double onScreen = std::hypot(edge->x() - centre->x(), edge->y() - centre->y());
        if (onScreen >= seasonalMinimumRadius)
            radius = onScreen;
    }
    return distanceBetween(*centre, x, y) <= radius;
}

std::optional<QUuid> GlobeHitTest::hitCruisePin(const std::vector<CruisePin>& pins,
                                                const std::optional<sitemere::Cruise>& selected,
                                                const std::optional<GlobeViewport>& through, double x, double y) {
    if (!through)
        return std::nullopt;
    std::optional<QUuid> best;
    double bestDistance = 0;
    for (const CruisePin& pin : pins) {
        const auto point = through->visible(pin.point.unitVector(), pickMargin);
        if (!point)
            continue;
        double d = distanceBetween(*point, x, y);
        // The bonus is taken off before the reach is tested, so it widens the reach as well: a
        // selected pin 19 points away counts as 15, which is within 16 and beats another pin at
        // 15.5.
        if (selected && pin.cruise == selected->id)
            d -= selectedCruiseBonus;
        if (!(d <= cruisePinPickRadius))
            continue; // out of reach, or a point that is nowhere
        // The earlier pin (drawn on top) wins a tie.
        if (!best || d < bestDistance) {
            best = pin.cruise;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<int> GlobeHitTest::hitCluster(const std::vector<sitemere::PinCluster>& clusters,
                                            const std::optional<GlobeViewport>& through, double x, double y) {
    if (!through)
        return std::nullopt;
    std::optional<int> best;
    double bestDistance = 0;
    for (size_t i = 0; i < clusters.size(); ++i) {
        const sitemere::PinCluster& cluster = clusters[i];
        const auto point = through->visible(cluster.direction, pickMargin);
        if (!point)
            continue;
        const double d = distanceBetween(*point, x, y);
        // At 20 points a cluster of two is hit and a single place is not. Among those within reach
        // only the distance counts, not the size.
        const double reach = cluster.count() >= 2 ? clusterPickRadius : placePickRadius;
        if (!(d <= reach))
            continue; // out of reach, or a point that is nowhere
        // Strictly nearer, so the cluster with the lower index keeps a tie.
        if (!best || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

GlobeHitTest::Members GlobeHitTest::members(const std::vector<int>& clusterOfPin, int cluster,
                                            const std::vector<sitemere::Place>& places) {
    Members found;
    for (int index : sitemere::clusterMembers(clusterOfPin, cluster)) {
        // An index outside `places` is skipped, so there may be fewer ids than pins in the
        // cluster, or none.
        if (index >= 0 && size_t(index) < places.size()) {
            found.ids.push_back(places[size_t(index)].id);
            // Set together with each id, so it has a value whenever `ids` is not empty; for a
            // single id it is that very place.
            found.last = places[size_t(index)].coordinate();
        }
    }
    return found;
}

} // namespace wayvista
