// The picking part of the controller: what lies under the pointer, asked of
// the picking queries against what is shown, what a click or a double click
// then does, and the zoom step of the wheel, the pinch and the zoom keys.
#include "Wayvista/globe/GlobeController.h"

#include <algorithm>

namespace wayvista {

bool GlobeController::hitSeasonal(double x, double y) const {
    return GlobePicking::hitSeasonal(m_scene.seasonal(), viewport(), x, y);
}

std::optional<QUuid> GlobeController::hitCruisePin(double x, double y) const {
    return GlobePicking::hitCruisePin(m_cruises.pins(), m_cruises.selected(), viewport(), x, y);
}

std::optional<int> GlobeController::hitCluster(double x, double y) const {
    return GlobePicking::hitCluster(clusters(), viewport(), x, y);
}

void GlobeController::click(double x, double y) {
    m_camera.touch(now());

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
    // The members as they were when the clusters shown were made.
    const auto members = GlobePicking::members(clusterOfPin(), *hit, m_pins.shownPlaces());
    if (members.ids.empty())
        return;

    const double distance = m_camera.distance();
    if (members.ids.size() == 1) {
        // Copies: whoever hears the click may hand this controller new places.
        const QString id = members.ids.front();
        const sitemere::GeoPoint at = *members.last;
        emit placeClicked(id);
        flyTo(at.latitude, at.longitude, std::min(m_camera.distance(), placeFlightDistance));
        return;
    }
    if (distance > clusterListDistance) {
        const sitemere::GeoPoint centre = clusters()[size_t(*hit)].center();
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.4 * (distance - 1), minDistance));
        return;
    }
    emit clusterListRequested(members.ids);
}

void GlobeController::doubleClick(double x, double y) {
    if (const auto hit = hitCluster(x, y)) {
        const sitemere::GeoPoint centre = clusters()[size_t(*hit)].center();
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.45 * (m_camera.distance() - 1), minDistance));
        return;
    }
    zoomBy(1.8);
}

void GlobeController::zoomBy(double factor) {
    if (m_camera.zoomBy(factor, now()))
        applyCamera();
}

} // namespace wayvista
