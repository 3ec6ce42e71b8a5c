/*
 * Stores each picked value through assignAndNotify, then updates what depends on it. The place and
 * cruise setters clear each other: each stores its own value first and calls the other only while
 * both are set, so the nested call finds nothing left to clear and goes no deeper. Both end by
 * working out showDetail again.
 */
#include "Wayvista/model/Selection.h"

#include "Wayvista/model/NotifyingAssign.h"

namespace wayvista {

Selection::Selection(QObject* parent) : QObject(parent) {}

void Selection::setFocus(const OptionalCollection& focus) {
    if (assignAndNotify(this, m_focus, focus, &Selection::focusChanged))
        emit globeContentChanged(true);
}

void Selection::setCruisesShown(bool shown) {
    if (!assignAndNotify(this, m_cruisesShown, shown, &Selection::cruisesShownChanged))
        return;
    // Showing the cruises drops a selected place before the globe signal goes out; hiding them
    // leaves a selected cruise as it is.
    if (m_cruisesShown)
        setSelectedPlaceID(std::nullopt);
    emit globeContentChanged(true);
}

void Selection::setFilter(VisitFilter filter) {
    if (assignAndNotify(this, m_filter, filter, &Selection::filterChanged))
        emit globeContentChanged(false);
}

// The steps run on every assignment, also of the same value.
void Selection::setSelectedPlaceID(const OptionalString& id) {
    assignAndNotify(this, m_selectedPlaceID, id, &Selection::selectedPlaceIDChanged);
    // With a cruise selected, picking a place emits selectedCruiseAssigned before
    // selectedPlaceAssigned. The place is already stored by then, so showDetail stays true
    // throughout.
    if (m_selectedPlaceID && m_selectedCruiseID)
        setSelectedCruiseID(std::nullopt);
    emit selectedPlaceAssigned();
    updateShowDetail();
}

void Selection::setSelectedCruiseID(const OptionalUuid& id) {
    assignAndNotify(this, m_selectedCruiseID, id, &Selection::selectedCruiseIDChanged);
    if (m_selectedCruiseID && m_selectedPlaceID)
        setSelectedPlaceID(std::nullopt);
    emit selectedCruiseAssigned();
    updateShowDetail();
}

void Selection::updateShowDetail() {
    setShowDetail(m_selectedPlaceID.has_value() || m_selectedCruiseID.has_value());
}

void Selection::setShowDetail(bool shown) {
    assignAndNotify(this, m_showDetail, shown, &Selection::showDetailChanged);
}

void Selection::selectPlace(const OptionalString& id, bool face) {
    setSelectedPlaceID(id);
    if (id && face)
        emit placeFaced(*id);
}

void Selection::selectCruise(const std::optional<sitemere::Cruise>& cruise, bool focus) {
    setSelectedCruiseID(cruise ? OptionalUuid(cruise->id) : std::nullopt);
    if (cruise && focus)
        emit cruiseFocused(*cruise);
}

} // namespace wayvista
