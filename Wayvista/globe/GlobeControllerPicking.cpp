// What lies under the pointer (the sleigh, a cruise port pin, a cluster of
// places), what a click or a double click then does, and the zoom step of the
// wheel, the pinch and the zoom keys.
#include "Wayvista/globe/GlobeController.h"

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
    const auto through = viewport();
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
    if (const auto edge = through->project(target->centre + right * target->radius)) {
        const double onScreen = std::hypot(edge->x() - centre->x(), edge->y() - centre->y());
        if (onScreen >= seasonalMinimumRadius)
            radius = onScreen;
    }
    return distanceBetween(*centre, x, y) <= radius;
}

std::optional<QUuid> GlobeController::hitCruisePin(double x, double y) const {
    const auto through = viewport();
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

std::optional<int> GlobeController::hitCluster(double x, double y) const {
    const auto through = viewport();
    if (!through)
        return std::nullopt;
    std::optional<int> best;
    double bestDistance = 0;
    const std::vector<sitemere::PinCluster>& clusters = m_levels.clusters();
    for (size_t i = 0; i < clusters.size(); ++i) {
        const sitemere::PinCluster& cluster = clusters[i];
        const auto point = through->visible(cluster.direction, pickMargin);
        if (!point)
            continue;
        const double d = distanceBetween(*point, x, y);
        const double reach = cluster.count() >= 2 ? clusterPickRadius : placePickRadius;
        if (!(d <= reach))
            continue; // out of reach, or a point that is nowhere
        if (!best || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

void GlobeController::click(double x, double y) {
    m_lastInteraction = now();

    if (hitSeasonal(x, y)) {
        if (const auto line = m_scene.seasonal().tap(seasonDate(), now())) {
            emit seasonalTapped(*line);
            return;
        }
    }

    if (const auto id = hitCruisePin(x, y)) {
        emit cruiseClicked(*id);
        return;
    }

    const auto hit = hitCluster(x, y);
    if (!hit)
        return;
    const sitemere::PinCluster& cluster = m_levels.clusters()[size_t(*hit)];
    const std::vector<sitemere::Place>& shown = *m_shownPlaces;
    std::vector<QString> ids;
    ids.reserve(size_t(cluster.count()));
    std::optional<sitemere::GeoPoint> only;
    for (int index : sitemere::clusterMembers(m_levels.clusterOfPin(), *hit)) {
        if (index >= 0 && size_t(index) < shown.size()) {
            ids.push_back(shown[size_t(index)].id);
            only = shown[size_t(index)].coordinate();
        }
    }
    if (ids.empty())
        return;

    if (ids.size() == 1) {
        // Copies: whoever hears the click may hand this controller new places.
        const QString id = ids.front();
        const sitemere::GeoPoint at = *only;
        emit placeClicked(id);
        flyTo(at.latitude, at.longitude, std::min(m_distance, placeFlightDistance));
        return;
    }
    if (m_distance > clusterListDistance) {
        const sitemere::GeoPoint centre = cluster.center();
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.4 * (m_distance - 1), minDistance));
        return;
    }
    emit clusterListRequested(ids);
}

void GlobeController::doubleClick(double x, double y) {
    if (const auto hit = hitCluster(x, y)) {
        const sitemere::GeoPoint centre = m_levels.clusters()[size_t(*hit)].center();
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.45 * (m_distance - 1), minDistance));
        return;
    }
    zoomBy(1.8);
}

void GlobeController::zoomBy(double factor) {
    if (!std::isfinite(factor) || !(factor > 0))
        return;
    const double from = std::isfinite(m_distance) ? m_distance : maxDistance;
    m_flight.reset();
    m_distance = std::clamp(1 + (from - 1) / factor, minDistance, maxDistance);
    m_lastInteraction = now();
    applyCamera();
}

} // namespace wayvista
