/*
 * Takes the geocoder at once, but asks the shared map sources for layers at each call.
 */
#include "Wayvista/screens/cruises/PortSearchSources.h"

#include "Wayvista/model/AppModel.h"

namespace wayvista {

PortSearchSources PortSearchSources::standard(const AppModel& model) {
    MapSources& shared = MapSources::shared();
    return {shared.geocoder(model.catalog(), model.ports()), [&shared] { return shared.layers(); }};
}

} // namespace wayvista
