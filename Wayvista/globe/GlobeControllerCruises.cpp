// The cruises' part of the controller, handed to the cruise layout it owns.
#include "Wayvista/globe/GlobeController.h"

namespace wayvista {

void GlobeController::setCruises(std::vector<sitemere::Cruise> cruises,
                                 const std::optional<sitemere::Cruise>& selectedCruise) {
    if (m_cruises.setCruises(m_scene, std::move(cruises), selectedCruise))
        markDirty();
}

void GlobeController::updateCruiseLabels() {
    // Without a selected cruise there is nothing to project: no view worked out.
    if (!m_cruises.updateLabels(m_cruises.selected() ? viewport() : std::nullopt))
        return;
    requestFrame();
    emit cruiseLabelsChanged();
}

} // namespace wayvista
