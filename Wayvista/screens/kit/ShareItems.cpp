#include "Wayvista/screens/kit/ShareItems.h"

#include "domain/cruises/AppGlobals.h"

namespace wayvista::kit {

QString ShareCSV::fileName() {
    return sitemere::appDisplayName() + QStringLiteral(" visits.csv");
}

} // namespace wayvista::kit
