// The two built-in catalogs the app model starts with, and why one could not be loaded.
#pragma once

#include "PlacesData/PlacesData.h"
#include "domain/cruises/PortCatalog.h"
#include "domain/places/PlaceCatalog.h"

#include <QString>

#include <optional>

namespace wayvista {

// The two built-in catalogs the app model starts with. A catalog that cannot
// be read or decoded is replaced by an empty one of version "test", and the
// reason is kept so that the window can tell the user.
struct StartupCatalogs {
    sitemere::PlaceCatalog places;
    sitemere::PortCatalog ports;
    std::optional<QString> placesError;
    std::optional<QString> portsError;

    static inline const QString fallbackVersion = QStringLiteral("test");

    // The files of the data bundle.
    static StartupCatalogs fromBundle();
    static StartupCatalogs from(const base::Result<sitemere::PlaceCatalog, placesdata::PlaceLoadError>& places,
                                const base::Result<sitemere::PortCatalog, placesdata::PortLoadError>& ports);
    // Catalogs made in code; nothing failed.
    static StartupCatalogs of(sitemere::PlaceCatalog places, sitemere::PortCatalog ports = {});
};

} // namespace wayvista
