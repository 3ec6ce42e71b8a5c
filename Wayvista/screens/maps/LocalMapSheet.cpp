/*
 * Pins the places around one point on an interactive map and turns a click on a pin into a
 * selection and a flight on the globe. The constructor sets up the map view and fills it through
 * refreshPins, which runs again when the visit log or the focus changes and hands over a whole new
 * pin list. Pins refer to their place by id, so painting and picking look it up in the catalog
 * again. The order of the pin list carries meaning: the last pin is the one that matters most.
 */
#include "Wayvista/screens/maps/LocalMapSheet.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/maps/MapSources.h"
#include "Wayvista/screens/maps/PlacePin.h"
#include "platform/maps/MapView.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace wayvista {

namespace {

// The map opens with the whole circle in view and a little room around it.
constexpr double openingSpanFactor = 2.3;
// The globe's distance for a selected place.
constexpr double flightDistance = 1.9;

// What a screen reader says of a pin after its name: "Zoo and aquarium, visited".
QString spokenKind(const sitemere::Place& place, bool visited) {
    // Words follow the order of the place's own kinds: zoo then national park, unvisited, reads
    // "Zoo and national park, not visited". A newly added kind needs a case here or it goes
    // unspoken.
    QStringList kinds;
    for (const sitemere::PlaceKind kind : place.kinds) {
        switch (kind) {
        case sitemere::PlaceKind::zoo:
            kinds.append(QCoreApplication::translate("wayvista::LocalMapSheet", "zoo"));
            break;
        case sitemere::PlaceKind::aquarium:
            kinds.append(QCoreApplication::translate("wayvista::LocalMapSheet", "aquarium"));
            break;
        case sitemere::PlaceKind::nationalPark:
            kinds.append(QCoreApplication::translate("wayvista::LocalMapSheet", "national park"));
            break;
        case sitemere::PlaceKind::venue:
            kinds.append(QCoreApplication::translate("wayvista::LocalMapSheet", "stadium"));
            break;
        }
    }
    QString text = kinds.join(QCoreApplication::translate("wayvista::LocalMapSheet", " and "));
    // A place without kinds gives an empty text, which has no first letter to raise.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    const QString seen = visited ? QCoreApplication::translate("wayvista::LocalMapSheet", "visited")
                                 : QCoreApplication::translate("wayvista::LocalMapSheet", "not visited");
    // Without kinds the visited state stands alone, with no comma before it.
    return text.isEmpty() ? seen : text + QStringLiteral(", ") + seen;
}

} // namespace

std::vector<sitemere::Place> LocalMapSheet::nearbyPlaces(const std::vector<sitemere::Place>& pool,
                                                         const sitemere::GeoPoint& center, double radius, int limit) {
    // A degree of latitude is about 111 km, so a radius of 150 gives 1.35 + 0.1, about 1.45
    // degrees. The 0.1 is slack for the rounded figure, so that the quick test below does not drop
    // a place on the edge of the circle.
    const double latitudeBand = radius / 111.0 + 0.1;
    // Pointers into the pool, so that sorting moves no places; only those returned are copied.
    std::vector<std::pair<double, const sitemere::Place*>> found;
    for (const sitemere::Place& place : pool) {
        // Written as a negation so that a latitude that is not a number is skipped as well.
        if (!(std::abs(place.latitude - center.latitude) < latitudeBand))
            continue;
        const double km = sitemere::GeoPoint{place.latitude, place.longitude}.distanceKm(center);
        if (km <= radius)
            found.emplace_back(km, &place);
    }
    // Compares distances alone: the pair's own ordering would settle ties by pointer and lose the
    // pool order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<sitemere::Place> places;
    // A limit of zero or less returns nothing.
    for (size_t i = 0; i < found.size() && static_cast<int>(i) < limit; ++i)
        places.push_back(*found[i].second);
    return places;
}

LocalMapSheet::LocalMapSheet(const sitemere::GeoPoint& center, ScreenEnvironment environment,
                             std::function<void()> dismiss, QWidget* parent, const QString& openedID)
    : QWidget(parent), m_center(center), m_openedID(openedID), m_environment(environment),
      m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("localMap"));
    setMinimumSize(minimumSheetSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_map = new platform::maps::MapView(platform::maps::MapView::Mode::interactive, this);
    // Stays null for an id the catalog does not know; the map then gets its general name.
    const sitemere::Place* opened = openedID.isEmpty() ? nullptr : environment.model.catalog().place(openedID);
    m_map->setAccessibleName(opened ? tr("Map around %1").arg(opened->name) : tr("Local map"));
    // The circle is 300 km across and the span 150 * 1000 * 2.3 = 345,000 m, which leaves 22.5 km
    // free on either side.
    m_map->setCamera({{center.latitude, center.longitude}, radiusKm * 1000 * openingSpanFactor, 0, 0});
    m_map->setScaleUnit(environment.model.useMiles() ? platform::maps::ScaleUnit::miles
                                                     : platform::maps::ScaleUnit::kilometres);
    layout->addWidget(m_map);

    AppModel* model = &environment.model;
    m_map->setPinPainter(
        [model](QPainter& painter, const platform::maps::MapPin& pin, const QPointF& at, bool selected) {
            // Looked up at each painting, so colour and visited mark come from the model as it is
            // then, not from when the pin was made.
            const sitemere::Place* place = model->catalog().place(pin.id);
            if (!place)
                return;
            paintPlacePin(painter, at,
                          {place->glyph(), kit::collectionColor(model->displayCollection(*place)),
                           model->log().visited(place->id)},
                          selected);
        });
    connect(m_map, &platform::maps::MapView::pinSelected, this, &LocalMapSheet::pick);
    // The layers may still be loading on a worker thread; the pins do not wait for them.
    kit::whenReady(MapSources::shared().layers(), m_map,
                   [map = m_map](const MapSources::Layers& layers) { map->setLayers(layers); });

    connect(&model->progress(), &Progress::logChanged, this, &LocalMapSheet::refreshPins);
    connect(&model->selection(), &Selection::focusChanged, this, &LocalMapSheet::refreshPins);
    refreshPins();
    // Drawn over its neighbours with a ring, its name written first.
    m_map->setSelectedPin(openedID);
}

void LocalMapSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The map takes the keys as the sheet opens, so + and the arrows work at
    // once; the window gives them to its focus widget when it is activated.
    if (!std::exchange(m_shown, true))
        m_map->setFocus(Qt::OtherFocusReason);
}

std::vector<QString> LocalMapSheet::pinnedIDs() const {
    std::vector<QString> ids;
    for (auto it = m_map->pins().rbegin(); it != m_map->pins().rend(); ++it)
        ids.push_back(it->id);
    return ids;
}

void LocalMapSheet::refreshPins() {
    const AppModel& model = m_environment.model;
    std::vector<sitemere::Place> pool;
    if (model.focus())
        pool = model.catalog().places(*model.focus());
    // Reached without a focus collection, and also when the focused one has no places: the whole
    // catalog is shown then.
    if (pool.empty())
        pool = model.catalog().places();
    std::vector<sitemere::Place> nearby = nearbyPlaces(pool, m_center, radiusKm, pinLimit);
    // The opened place stays on its own map when the sidebar shows a
    // collection without it, as after choosing it in the search.
    const sitemere::Place* opened = m_openedID.isEmpty() ? nullptr : model.catalog().place(m_openedID);
    const auto isOpened = [this](const sitemere::Place& place) { return place.id == m_openedID; };
    // Also true when the place lies beyond the radius or was cut off by the limit. Put in front,
    // it counts as the nearest, is drawn last, and can bring the pins to 401.
    if (opened && std::none_of(nearby.begin(), nearby.end(), isOpened))
        nearby.insert(nearby.begin(), *opened);
    std::vector<platform::maps::MapPin> pins;
    pins.reserve(nearby.size());
    // Farthest first, so the nearest pins are drawn on top and win a click.
    for (auto it = nearby.rbegin(); it != nearby.rend(); ++it) {
        const bool visited = model.log().visited(it->id);
        // The colour stays empty because this style is only asked for its hit radius.
        const PlacePinStyle style{it->glyph(), {}, visited};
        pins.push_back({it->id, {it->latitude, it->longitude}, style.hitRadius(), it->name, spokenKind(*it, visited)});
    }
    m_map->setPins(std::move(pins));
}

void LocalMapSheet::pick(const QString& id) {
    AppModel& model = m_environment.model;
    const sitemere::Place* found = model.catalog().place(id);
    if (!found)
        return;
    // Copied because the dismiss callback runs before the id and coordinates are used, and the
    // pointer leads into the catalog.
    const sitemere::Place place = *found;
    // Calling an empty std::function would throw, so a sheet made without a callback skips this
    // step.
    if (m_dismiss)
        m_dismiss();
    model.setSelectedPlaceID(place.id);
    m_environment.globe.flyTo(place.latitude, place.longitude, flightDistance);
}

} // namespace wayvista
