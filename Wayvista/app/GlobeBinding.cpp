/*
 * Keeps a globe in step with the app model, in both directions. Clicks and taps on the globe
 * become selections, a sheet or a toast in the model, and the model's signals come back as pins,
 * routes, look, spin and camera moves. The globe's handlers never redraw anything themselves: a
 * click changes the model, and the model's own signals lead to the drawing. Two pieces of state
 * last between signals: the place pinned only because it is selected, and the cruise whose framing
 * waits for the Earth to show.
 */
#include "Wayvista/app/GlobeBinding.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/model/AppModel.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace wayvista {

// The current look, spin and seasonal settings are pushed by hand because the connections made
// afterwards report only later changes. Pins and routes are not set here; they arrive with the
// first content signal.
GlobeBinding::GlobeBinding(AppModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_globe(std::make_unique<GlobeController>()) {
    m_globe->scene().apply(m_model.look());
    m_globe->setSpinAllowed(m_model.spin());
    m_globe->setSeasonalEnabled(m_model.seasonal());
    hearGlobe();
    followModel();
}

GlobeBinding::~GlobeBinding() = default;

// Heard in the model's context, so that a model that is gone hears nothing.
void GlobeBinding::hearGlobe() {
    GlobeController* globe = m_globe.get();
    AppModel* model = &m_model;
    connect(globe, &GlobeController::placeClicked, model,
            [model](const QString& id) { model->setSelectedPlaceID(id); });
    connect(globe, &GlobeController::clusterListRequested, model,
            [model](const std::vector<QString>& ids) { model->setSheet(AppSheet::cluster(ids)); });
    connect(globe, &GlobeController::cruiseClicked, model, [model](const QUuid& id) {
        for (const sitemere::Cruise& cruise : model->cruises()) {
            if (cruise.id == id) {
                // A copy: selecting replaces the list it comes from.
                const sitemere::Cruise chosen = cruise;
                model->selectCruise(chosen, true);
                return;
            }
        }
    });
    connect(globe, &GlobeController::seasonalTapped, model, [model](const QString& line) { model->setToast(line); });
}

void GlobeBinding::followModel() {
    AppModel* model = &m_model;
    connect(&model->progress(), &Progress::globeContentChanged, this, &GlobeBinding::showContent);
    connect(&model->selection(), &Selection::globeContentChanged, this, &GlobeBinding::showContent);
    connect(&model->selection(), &Selection::selectedPlaceAssigned, this, &GlobeBinding::showSelectedPlace);
    connect(&model->selection(), &Selection::selectedCruiseAssigned, this, &GlobeBinding::showCruises);
    connect(&model->selection(), &Selection::placeFaced, this, &GlobeBinding::facePlace);
    connect(&model->selection(), &Selection::cruiseFocused, this, &GlobeBinding::frameCruise);
    connect(m_globe.get(), &GlobeController::earthShownChanged, this, &GlobeBinding::frameWaitingCruise);
    connect(&model->settings(), &UserSettings::lookAssigned, this, [this] { m_globe->scene().apply(m_model.look()); });
    connect(&model->settings(), &UserSettings::spinAssigned, this, [this] { m_globe->setSpinAllowed(m_model.spin()); });
    connect(&model->settings(), &UserSettings::seasonalAssigned, this,
            [this] { m_globe->setSeasonalEnabled(m_model.seasonal()); });
}

// Places and cruises never both move the camera: with cruises shown, showPlaces gets false and the
// framing happens here instead. A selected cruise stops that too, so the view is not pulled back
// from it to take in the whole list.
void GlobeBinding::showContent(bool frame) {
    const bool cruisesShown = m_model.cruisesShown();
    showPlaces(frame && !cruisesShown);
    showCruises();
    if (!frame || !cruisesShown || m_model.selectedCruiseID())
        return;
    // The stops of all visible cruises are framed together; with no stops the camera stays where
    // it is.
    std::vector<sitemere::GeoPoint> points;
    for (const sitemere::Cruise& cruise : m_model.visibleCruises()) {
        for (const sitemere::CruisePort& stop : cruise.stops())
            points.push_back(stop.coordinate());
    }
    if (!points.empty())
        m_globe->frame(points, 1.0);
}

// Rebuilds the pins from the model each time, so the extra pin is forgotten first and noted again
// only if it is still needed.
void GlobeBinding::showPlaces(bool frame) {
    m_pinnedBeside.reset();
    if (m_model.cruisesShown()) {
        m_globe->setPlaces(std::make_shared<const std::vector<sitemere::Place>>(), m_model.log(), m_model.focus(),
                           frame);
        return;
    }
    std::shared_ptr<const std::vector<sitemere::Place>> pins = m_model.sharedPins();
    const std::optional<QString>& selected = m_model.selectedPlaceID();
    const sitemere::Place* place = selected ? m_model.catalog().place(*selected) : nullptr;
    if (place &&
        std::none_of(pins->begin(), pins->end(), [place](const sitemere::Place& pin) { return pin.id == place->id; })) {
        // The model's pin list is shared and const, so the extra place goes into a copy. With
        // three pins and a selected place outside them, the globe gets four.
        auto withSelected = std::make_shared<std::vector<sitemere::Place>>(*pins);
        withSelected->push_back(*place);
        pins = std::move(withSelected);
        m_pinnedBeside = place->id;
    }
    m_globe->setPlaces(std::move(pins), m_model.log(), m_model.focus(), frame);
}

void GlobeBinding::showCruises() {
    // A focused collection is about places: its globe shows no routes.
    const bool drawCruises = m_model.cruisesShown() || !m_model.focus();
    m_globe->setCruises(drawCruises ? m_model.visibleCruises() : AppModel::CruiseList{}, m_model.selectedCruise());
}

// The pins are rebuilt without framing, so that selecting a place does not move the camera from
// here; facePlace does that on its own signal.
void GlobeBinding::showSelectedPlace() {
    const auto& id = m_model.selectedPlaceID();
    const sitemere::Place* place = id ? m_model.catalog().place(*id) : nullptr;
    m_globe->setSelected(place ? std::optional<sitemere::Place>(*place) : std::nullopt);
    // A place pinned only for being selected goes with its selection, and a
    // newly selected one outside the pins shown is pinned.
    if (m_pinnedBeside || place)
        showPlaces(false);
}

void GlobeBinding::facePlace(const QString& placeID) {
    if (const sitemere::Place* place = m_model.catalog().place(placeID))
        m_globe->flyTo(place->latitude, place->longitude, placeDistance);
}

void GlobeBinding::frameWaitingCruise() {
    // The wait is taken out before the checks, so one signal uses it up; frameCruise sets it again
    // if there is still no view size.
    const std::optional<QUuid> waiting = std::exchange(m_framingWaits, std::nullopt);
    const std::optional<sitemere::Cruise> selected = m_model.selectedCruise();
    // Only while it is still the one chosen.
    if (waiting && selected && selected->id == *waiting && m_globe->scene().showsEarth())
        frameCruise(*selected);
}

void GlobeBinding::frameCruise(const sitemere::Cruise& cruise) {
    // Without a view there is neither its size nor the card beside it: frame
    // now as well as we can, and again once the Earth shows.
    if (m_globe->viewSize())
        m_framingWaits.reset();
    else
        m_framingWaits = cruise.id;
    // Every fourth point of the route and its last one are enough to frame it.
    const std::vector<sitemere::Vector3> path = cruise.routePath(0.08);
    std::vector<sitemere::GeoPoint> points;
    for (size_t i = 0; i < path.size(); i += 4)
        points.push_back(sitemere::GeoPoint::fromUnitVector(path[i]));
    // A path of 10 points gives indices 0, 4 and 8, and 9 is added here. With 9 points the last
    // index, 8, is already in, and the test keeps it from going in twice.
    if (!path.empty() && (path.size() - 1) % 4 != 0)
        points.push_back(sitemere::GeoPoint::fromUnitVector(path.back()));

    // A single point has no extent to frame, so the globe flies to it at a fixed distance. An
    // empty route leaves the camera alone.
    if (points.size() == 1)
        m_globe->flyTo(points.front().latitude, points.front().longitude, 1.6);
    else if (points.size() > 1)
        m_globe->frame(points, 1.4);
}

} // namespace wayvista
