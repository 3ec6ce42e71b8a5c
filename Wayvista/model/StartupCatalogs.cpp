/*
 * Turns two load results into a pair of catalogs that can be used whichever load failed. Places
 * and ports are handled apart, so a failure of one leaves the other as loaded, and an error field
 * is filled only for the catalog that was replaced.
 */
#include "Wayvista/model/StartupCatalogs.h"

#include "Wayvista/Logging.h"

#include <QtDebug>

namespace wayvista {

StartupCatalogs StartupCatalogs::fromBundle() {
    return from(placesdata::loadPlaceCatalog(), placesdata::loadPortCatalog());
}

StartupCatalogs StartupCatalogs::from(const base::Result<sitemere::PlaceCatalog, placesdata::PlaceLoadError>& places,
                                      const base::Result<sitemere::PortCatalog, placesdata::PortLoadError>& ports) {
    StartupCatalogs catalogs;
    if (places) {
        catalogs.places = *places;
    } else {
        catalogs.places = sitemere::PlaceCatalog({}, fallbackVersion, QString());
        catalogs.placesError = places.error().describe();
        qCWarning(modelLog, "the place catalog could not be loaded: %s", qPrintable(*catalogs.placesError));
    }
    if (ports) {
        catalogs.ports = *ports;
    } else {
        catalogs.ports = sitemere::PortCatalog({}, std::nullopt, fallbackVersion);
        catalogs.portsError = ports.error().describe();
        qCWarning(modelLog, "the port catalog could not be loaded: %s", qPrintable(*catalogs.portsError));
    }
    return catalogs;
}

StartupCatalogs StartupCatalogs::of(sitemere::PlaceCatalog places, sitemere::PortCatalog ports) {
    // The values go to the fields in their declared order, so reordering the struct's fields
    // changes what this line means.
    return {std::move(places), std::move(ports), std::nullopt, std::nullopt};
}

} // namespace wayvista
