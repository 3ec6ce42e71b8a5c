// What the port picker and the pin-drop view search and draw with: the geocoder (map search, reverse lookup) and the map pictures.
//
//   PortSearchSources sources = PortSearchSources::standard(model);      // the program's shared ones
//   PortSearchSources fake{myGeocoder, [] { return readyLayers; }};      // in tests
#pragma once

#include "Wayvista/screens/maps/MapSources.h"
#include "platform/geocode/Geocoder.h"

#include <QFuture>

#include <functional>
#include <memory>

namespace wayvista {

class AppModel;

struct PortSearchSources {
    std::shared_ptr<platform::geocode::Geocoder> geocoder;
    // The map's texture, outlines and names; answers later.
    std::function<QFuture<MapSources::Layers>()> layers;

    // The shared map sources of the program, over the model's catalogs.
    static PortSearchSources standard(const AppModel& model);
};

} // namespace wayvista
