// The place pins' part of the controller, handed to the pin layout it owns:
// the places to pin, the layout after a camera change and the count labels.
#include "Wayvista/globe/GlobeController.h"

namespace wayvista {

void GlobeController::setPlaces(std::vector<sitemere::Place> places, const sitemere::VisitLog& log,
                                const std::optional<sitemere::CollectionID>& focus, bool frame) {
    setPlaces(std::make_shared<const std::vector<sitemere::Place>>(std::move(places)), log, focus, frame);
}

void GlobeController::setPlaces(PlaceList places, const sitemere::VisitLog& log,
                                const std::optional<sitemere::CollectionID>& focus, bool frame) {
    if (m_pins.setPlaces(std::move(places), log, focus))
        markDirty();
    if (frame && !m_pins.places().empty())
        framePlaces(m_pins.places());
}

void GlobeController::framePlaces(const std::vector<sitemere::Place>& places) {
    std::vector<sitemere::GeoPoint> points;
    points.reserve(places.size());
    for (const sitemere::Place& place : places)
        points.push_back(place.coordinate());
    frame(points, 1);
}

void GlobeController::relayout() {
    m_pins.layout(m_camera.distance(), viewMinSide(), m_selected);
    updateLabels();
    updateCruiseLabels();
}

PinQuad GlobeController::pinQuad(int index) const {
    return m_pins.pinQuad(index);
}

void GlobeController::updateLabels() {
    const auto through = viewport();
    if (!through)
        return; // no view: the labels stay as they are
    if (!m_pins.updateLabels(*through))
        return;
    requestFrame();
    emit labelsChanged();
}

} // namespace wayvista
