#include "Wayvista/globe/GlobeController.h"

#include <algorithm>
#include <cmath>

namespace wayvista {

GlobeController::GlobeController(QObject* parent) : QObject(parent) {}

void GlobeController::setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log, bool frame) {
    m_places = std::move(places);
    m_log = log;
    m_needsClustering = true;
    dirty = true;
    ++m_setPlacesCount;
    if (frame && !m_places.empty()) {
        std::vector<sitemere::GeoPoint> points;
        points.reserve(m_places.size());
        for (const sitemere::Place& place : m_places)
            points.push_back(place.coordinate());
        this->frame(points, 1);
    }
}

void GlobeController::setCruises(std::vector<sitemere::Cruise> cruises, const std::optional<sitemere::Cruise>& selected) {
    m_cruises = std::move(cruises);
    m_selectedCruise = selected;
    dirty = true;
    ++m_setCruisesCount;
}

void GlobeController::flyTo(double latitude, double longitude, std::optional<double> distance) {
    m_camera.latitude = latitude;
    m_camera.longitude = longitude;
    // std::clamp would pass a NaN through; a camera at no distance is useless.
    if (distance && std::isfinite(*distance))
        m_camera.distance = std::clamp(*distance, minDistance, maxDistance);
    ++m_cameraMoves;
}

void GlobeController::frame(const std::vector<sitemere::GeoPoint>& points, double margin) {
    m_lastFraming = Framing{points, margin};
    if (points.empty()) {
        flyTo(25, m_camera.longitude, 4.4);
        return;
    }
    sitemere::Vector3 sum{0, 0, 0};
    for (const sitemere::GeoPoint& point : points) {
        const sitemere::Vector3 v = point.unitVector();
        for (int i = 0; i < 3; ++i)
            sum[size_t(i)] += v[size_t(i)];
    }
    const sitemere::GeoPoint centre = sitemere::GeoPoint::fromUnitVector(sum);
    flyTo(centre.latitude, centre.longitude);
}

} // namespace wayvista
