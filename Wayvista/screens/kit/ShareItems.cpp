#include "Wayvista/screens/kit/ShareItems.h"

#include "Wayvista/AppIdentity.h"

namespace wayvista::kit {

QString ShareCSV::fileName() {
    return wayvista::appDisplayName() + QStringLiteral(" visits.csv");
}

} // namespace wayvista::kit
