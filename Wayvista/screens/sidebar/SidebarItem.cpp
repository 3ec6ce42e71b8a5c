/*
 * Translates between the app model's state and sidebar rows, in both directions. selection reads
 * the state in a fixed order of precedence, and choose writes it so that the same order leads back
 * to the chosen row. Sheet rows touch neither focus nor cruises.
 */
#include "Wayvista/screens/sidebar/SidebarItem.h"

#include "Wayvista/model/AppModel.h"

namespace wayvista::sidebar {

SidebarItem selection(const AppModel& model) {
    if (model.selectedCruiseID())
        return SidebarItem::cruise(*model.selectedCruiseID());
    if (model.cruisesShown())
        return SidebarItem::cruises();
    if (model.focus())
        return SidebarItem::of(*model.focus());
    return SidebarItem::everything();
}

void choose(const SidebarItem& item, AppModel& model) {
    using Kind = SidebarItem::Kind;
    switch (item.kind) {
    case Kind::collection:
        // Both cruise states are cleared first, because selection ranks them above the focus and
        // would otherwise keep pointing at a cruise row.
        model.setSelectedCruiseID(std::nullopt);
        model.setCruisesShown(false);
        model.setFocus(item.collection);
        return;
    case Kind::cruises:
        model.setSelectedCruiseID(std::nullopt);
        if (model.cruisesShown())
            model.selection().syncGlobe(true);
        else
            model.setCruisesShown(true);
        return;
    case Kind::cruise: {
        model.setCruisesShown(true);
        // Stays none when no cruise has the row's id, for instance after it was deleted;
        // selectCruise is then called with none.
        std::optional<sitemere::Cruise> chosen;
        for (const sitemere::Cruise& cruise : model.cruises()) {
            if (cruise.id == item.cruiseID) {
                chosen = cruise;
                break;
            }
        }
        model.selectCruise(chosen, true);
        return;
    }
    case Kind::newCruise:
        model.setSheet(AppSheet::cruiseEditor(std::nullopt));
        return;
    case Kind::bucket:
        model.setSheet(AppSheet::bucket());
        return;
    case Kind::badges:
        model.setSheet(AppSheet::badges());
        return;
    case Kind::recap:
        model.setSheet(AppSheet::recap());
        return;
    case Kind::share:
        model.setSheet(AppSheet::share());
        return;
    }
}

} // namespace wayvista::sidebar
