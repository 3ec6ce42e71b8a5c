/*
 * Turns pointer positions and keyboard steps into hook calls and camera flights. The hit queries
 * pass the current viewport and shown content to GlobeHitTest, and click tries them in a fixed
 * order until one consumes the click. pickNextInView reaches the same outcome as clicking a single
 * place, but chooses it from the ordered list placesInView builds.
 */
#include "Wayvista/globe/GlobePicker.h"

#include "Wayvista/globe/CruiseLayout.h"
#include "Wayvista/globe/GlobeCameraControl.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeSeasonControl.h"
#include "Wayvista/globe/GlobeViewLink.h"
#include "Wayvista/globe/PinLayout.h"

#include <algorithm>
#include <utility>

namespace wayvista {

// Parts consists of references, so the copy shares the objects: they must outlive the picker, and
// `selected` shows the current choice at each call.
GlobePicker::GlobePicker(Parts parts, Hooks hooks) : m_parts(parts), m_hooks(std::move(hooks)) {}

std::optional<GlobeViewport> GlobePicker::viewport() const {
    return m_parts.view.viewport(m_parts.camera.camera());
}

bool GlobePicker::hitSeasonal(double x, double y) const {
    return GlobeHitTest::hitSeasonal(m_parts.scene.seasonal(), viewport(), x, y);
}

std::optional<QUuid> GlobePicker::hitCruisePin(double x, double y) const {
    return GlobeHitTest::hitCruisePin(m_parts.cruises.pins(), m_parts.cruises.selected(), viewport(), x, y);
}

std::optional<int> GlobePicker::hitCluster(double x, double y) const {
    return GlobeHitTest::hitCluster(m_parts.pins.levels().clusters(), viewport(), x, y);
}

void GlobePicker::click(double x, double y) {
    CameraMotion& motion = m_parts.camera.motion();
    // Runs before any hit test, so even a click that hits nothing counts as a touch.
    motion.touch(m_hooks.now());

    if (hitSeasonal(x, y)) {
        // A seasonal hit whose tap yields no line does not consume the click, which goes on to the
        // pins below.
        if (const auto line = m_parts.scene.seasonal().tap(m_parts.seasons.date(), m_hooks.now())) {
            m_hooks.seasonalTapped(*line);
            return;
        }
    }

    if (const auto id = hitCruisePin(x, y)) {
        m_hooks.cruiseClicked(*id);
        return;
    }

    const auto hit = hitCluster(x, y);
    if (!hit)
        return;
    // The members as they were when the clusters shown were made.
    const auto members = GlobeHitTest::members(m_parts.pins.levels().clusterOfPin(), *hit, m_parts.pins.shownPlaces());
    if (members.ids.empty())
        return;

    const double distance = motion.distance();
    if (members.ids.size() == 1) {
        // Copies: whoever hears the click may hand the globe new places.
        const QString id = members.ids.front();
        const sitemere::GeoPoint at = *members.last;
        m_hooks.placeClicked(id);
        // The minimum means that this flight never moves outwards: from 3.3 it goes to 2.2, from
        // 1.5 it stays at 1.5.
        m_parts.camera.flyTo(at.latitude, at.longitude, std::min(motion.distance(), placeFlightDistance));
        return;
    }
    // Distances are measured from the globe's centre, with its surface at 1. The flight keeps 40%
    // of the height above the surface, so 3.0 becomes 1.8, but stops at minDistance. Close to that
    // limit flying nearer would hardly separate the pins, so the members are listed instead.
    if (distance > clusterListDistance) {
        const sitemere::GeoPoint centre = m_parts.pins.levels().clusters()[size_t(*hit)].center();
        m_parts.camera.flyTo(centre.latitude, centre.longitude,
                             std::max(1 + 0.4 * (distance - 1), CameraMotion::minDistance));
        return;
    }
    m_hooks.clusterListRequested(members.ids);
}

std::vector<sitemere::Place> GlobePicker::placesInView() const {
    const auto through = viewport();
    if (!through)
        return {};
    const QRectF bounds(QPointF(0, 0), through->size());
    // The pointers refer to the shown places and are used only within this call; copies are made
    // after sorting.
    std::vector<std::pair<QPointF, const sitemere::Place*>> seen;
    for (const sitemere::Place& place : m_parts.pins.shownPlaces()) {
        const auto at = through->visible(sitemere::GeoPoint{place.latitude, place.longitude}.unitVector(),
                                         GlobeHitTest::pickMargin);
        if (at && bounds.contains(*at))
            seen.emplace_back(*at, &place);
    }
    // Left to right, then top to bottom for equal x: (10, 50), (10, 20), (5, 90) becomes (5, 90),
    // (10, 20), (10, 50). Places at the same point keep their shown order, so the walk is
    // repeatable.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        return a.first.x() != b.first.x() ? a.first.x() < b.first.x() : a.first.y() < b.first.y();
    });
    std::vector<sitemere::Place> places;
    places.reserve(seen.size());
    for (const auto& [at, place] : seen)
        places.push_back(*place);
    return places;
}

void GlobePicker::pickNextInView(bool forward) {
    const std::vector<sitemere::Place> inView = placesInView();
    if (inView.empty())
        return;
    const auto count = std::ptrdiff_t(inView.size());
    const auto current = std::find_if(inView.begin(), inView.end(), [this](const sitemere::Place& place) {
        return m_parts.selected && place.id == m_parts.selected->id;
    });
    // With no selection in view, the walk enters at the first place going forward and at the last
    // going back.
    std::ptrdiff_t index = forward ? 0 : count - 1;
    // Adding count - 1 steps back without a negative remainder: of four places, index 0 goes back
    // to 3, and index 3 goes forward to 0.
    if (current != inView.end())
        index = ((current - inView.begin()) + (forward ? 1 : count - 1)) % count;
    const sitemere::Place& chosen = inView[std::size_t(index)];
    CameraMotion& motion = m_parts.camera.motion();
    motion.touch(m_hooks.now());
    m_hooks.placeClicked(chosen.id);
    m_parts.camera.flyTo(chosen.latitude, chosen.longitude, std::min(motion.distance(), placeFlightDistance));
}

void GlobePicker::doubleClick(double x, double y) {
    if (const auto hit = hitCluster(x, y)) {
        const sitemere::GeoPoint centre = m_parts.pins.levels().clusters()[size_t(*hit)].center();
        // Keeps 45% of the height above the surface, so 2.0 becomes 1.45, and goes no lower than
        // minDistance.
        m_parts.camera.flyTo(centre.latitude, centre.longitude,
                             std::max(1 + 0.45 * (m_parts.camera.distance() - 1), CameraMotion::minDistance));
        return;
    }
    m_parts.camera.zoomBy(1.8);
}

} // namespace wayvista
