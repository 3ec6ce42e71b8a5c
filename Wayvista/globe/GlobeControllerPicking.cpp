// What lies under the pointer (the sleigh, a cruise port pin, a cluster of
// places), what a click or a double click then does, and the zoom step of the
// wheel, the pinch and the zoom keys.
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/AppModel.h"

#include <algorithm>
#include <cmath>

namespace wayvista {

using platform::scene::Vec3;

namespace {

double distanceBetween(QPointF a, double x, double y) {
    return std::hypot(a.x() - x, a.y() - y);
}

} // namespace

bool GlobeController::hitSeasonal(double x, double y) const {
    const auto target = m_scene.seasonal().tapTarget();
    const auto through = projector();
    if (!target || !through)
        return false;
    if (isOccluded(target->centre))
        return false; // behind the globe
    const auto centre = through->project(target->centre);
    if (!centre)
        return false;
    // However small the sleigh is on screen, it stays easy to hit.
    const Vec3 right = m_scene.cameraNode()->worldTransform().column(0).toVector3D().normalized();
    double radius = seasonalMinimumRadius;
    if (const auto edge = through->project(target->centre + right * target->radius)) {
        const double onScreen = std::hypot(edge->x() - centre->x(), edge->y() - centre->y());
        if (onScreen >= seasonalMinimumRadius)
            radius = onScreen;
    }
    return distanceBetween(*centre, x, y) <= radius;
}

std::optional<QUuid> GlobeController::hitCruisePin(double x, double y) const {
    const auto through = projector();
    if (!through)
        return std::nullopt;
    std::optional<QUuid> best;
    double bestDistance = 0;
    for (const CruisePin& pin : m_cruisePins) {
        const auto point = through->visible(pin.point.unitVector(), pickMargin);
        if (!point)
            continue;
        double d = distanceBetween(*point, x, y);
        if (m_selectedCruise && pin.cruise == m_selectedCruise->id)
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

std::optional<sitemere::PinCluster> GlobeController::hitCluster(double x, double y) const {
    const auto through = projector();
    if (!through)
        return std::nullopt;
    const sitemere::PinCluster* best = nullptr;
    double bestDistance = 0;
    for (const sitemere::PinCluster& cluster : m_clusters) {
        const auto point = through->visible(cluster.center.unitVector(), pickMargin);
        if (!point)
            continue;
        const double d = distanceBetween(*point, x, y);
        const double reach = cluster.count() >= 2 ? clusterPickRadius : placePickRadius;
        if (!(d <= reach))
            continue; // out of reach, or a point that is nowhere
        if (!best || d < bestDistance) {
            best = &cluster;
            bestDistance = d;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

void GlobeController::click(double x, double y) {
    lastInteraction = now();

    if (hitSeasonal(x, y)) {
        if (const auto line = m_scene.seasonal().tap(seasonDate(), now())) {
            if (model)
                model->setToast(*line);
            return;
        }
    }

    if (model) {
        if (const auto id = hitCruisePin(x, y)) {
            const auto found = std::find_if(m_cruiseList.begin(), m_cruiseList.end(),
                                            [&](const sitemere::Cruise& cruise) { return cruise.id == *id; });
            if (found != m_cruiseList.end()) {
                // A copy: selecting hands the cruises to this controller again.
                const sitemere::Cruise cruise = *found;
                model->selectCruise(cruise, true);
                return;
            }
        }
    }
    if (!model)
        return;

    const auto cluster = hitCluster(x, y);
    if (!cluster)
        return;
    std::vector<const sitemere::Place*> members;
    members.reserve(cluster->members.size());
    for (int index : cluster->members) {
        if (index >= 0 && size_t(index) < m_places.size())
            members.push_back(&m_places[size_t(index)]);
    }
    if (members.empty())
        return;

    if (members.size() == 1) {
        const sitemere::Place place = *members.front();
        model->setSelectedPlaceID(place.id);
        flyTo(place.latitude, place.longitude, std::min(distance, placeFlightDistance));
        return;
    }
    if (distance > clusterListDistance) {
        flyTo(cluster->center.latitude, cluster->center.longitude,
              std::max(1 + 0.4 * (distance - 1), minDistance));
        return;
    }
    std::vector<QString> ids;
    ids.reserve(members.size());
    for (const sitemere::Place* place : members)
        ids.push_back(place->id);
    model->setSheet(AppSheet::cluster(std::move(ids)));
}

void GlobeController::doubleClick(double x, double y) {
    if (const auto cluster = hitCluster(x, y)) {
        flyTo(cluster->center.latitude, cluster->center.longitude,
              std::max(1 + 0.45 * (distance - 1), minDistance));
        return;
    }
    zoomBy(1.8);
}

void GlobeController::zoomBy(double factor) {
    if (!std::isfinite(factor) || !(factor > 0))
        return;
    const double from = std::isfinite(distance) ? distance : maxDistance;
    flight.reset();
    distance = std::clamp(1 + (from - 1) / factor, minDistance, maxDistance);
    lastInteraction = now();
    applyCamera();
}

} // namespace wayvista
