// The picking part of the controller: what lies under the pointer, asked of
// the picking queries against what is shown, what a click or a double click
// then does, the keyboard's walk through the places in view, and the zoom
// step of the wheel, the pinch and the zoom keys.
#include "Wayvista/globe/GlobeController.h"

#include <algorithm>
#include <utility>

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
    // Comes before the hit tests, so a click that lands on nothing still counts as a touch of the
    // camera.
    m_camera.touch(now());

    // The order decides who gets the click: the sleigh, then a cruise pin, then a cluster. A
    // sleigh that is hit but whose tap yields no line lets the click through to what lies beneath
    // it.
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
    // Members are left out when their index falls outside the shown places, so the list can be
    // empty. When it is not, `last` is set, which the dereference below relies on.
    if (members.ids.empty())
        return;

    const double distance = m_camera.distance();
    if (members.ids.size() == 1) {
        // Copies: whoever hears the click may hand this controller new places.
        const QString id = members.ids.front();
        const sitemere::GeoPoint at = *members.last;
        emit placeClicked(id);
        // The smaller distance wins, so a camera already nearer than the flight distance does not
        // back away.
        flyTo(at.latitude, at.longitude, std::min(m_camera.distance(), placeFlightDistance));
        return;
    }
    // From afar a click on several places flies closer, keeping 0.4 of the distance beyond 1: from
    // 3 it goes to 1.8, unless minDistance is larger. From nearer, the places are listed instead.
    if (distance > clusterListDistance) {
        const sitemere::GeoPoint centre = clusters()[size_t(*hit)].center();
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.4 * (distance - 1), minDistance));
        return;
    }
    emit clusterListRequested(members.ids);
}

std::vector<sitemere::Place> GlobeController::placesInView() const {
    const auto through = viewport();
    if (!through)
        return {};
    const QRectF bounds(QPointF(0, 0), through->size());
    std::vector<std::pair<QPointF, const sitemere::Place*>> seen;
    for (const sitemere::Place& place : m_pins.shownPlaces()) {
        const auto at = through->visible(sitemere::GeoPoint{place.latitude, place.longitude}.unitVector(), pickMargin);
        if (at && bounds.contains(*at))
            seen.emplace_back(*at, &place);
    }
    // Left to right, then top to bottom; places at the very same point keep the order they are
    // shown in.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        return a.first.x() != b.first.x() ? a.first.x() < b.first.x() : a.first.y() < b.first.y();
    });
    std::vector<sitemere::Place> places;
    places.reserve(seen.size());
    for (const auto& [at, place] : seen)
        places.push_back(*place);
    // Copies again, since the pointers reach into the shown places, which a listener to
    // placeClicked may replace.
    return places;
}

void GlobeController::pickNextInView(bool forward) {
    const std::vector<sitemere::Place> inView = placesInView();
    if (inView.empty())
        return;
    const auto count = std::ptrdiff_t(inView.size());
    const auto current = std::find_if(inView.begin(), inView.end(), [this](const sitemere::Place& place) {
        return m_selected && place.id == m_selected->id;
    });
    // With no selected place in view the walk starts at the first place going forward and at the
    // last going back.
    std::ptrdiff_t index = forward ? 0 : count - 1;
    if (current != inView.end())
        index = ((current - inView.begin()) + (forward ? 1 : count - 1)) % count;
    const sitemere::Place& chosen = inView[std::size_t(index)];
    m_camera.touch(now());
    emit placeClicked(chosen.id);
    flyTo(chosen.latitude, chosen.longitude, std::min(m_camera.distance(), placeFlightDistance));
}

void GlobeController::doubleClick(double x, double y) {
    if (const auto hit = hitCluster(x, y)) {
        const sitemere::GeoPoint centre = clusters()[size_t(*hit)].center();
        // Keeps 0.45 of the distance beyond 1, so 3 becomes 1.9, whatever number of places the
        // cluster holds.
        flyTo(centre.latitude, centre.longitude, std::max(1 + 0.45 * (m_camera.distance() - 1), minDistance));
        return;
    }
    zoomBy(1.8);
}

void GlobeController::zoomBy(double factor) {
    // The view is brought up to date only when the camera's zoomBy returns true.
    if (m_camera.zoomBy(factor, now()))
        applyCamera();
}

} // namespace wayvista
