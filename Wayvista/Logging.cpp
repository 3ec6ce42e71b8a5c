/*
 * Defines the three logging categories under the names that filter rules match.
 */
#include "Wayvista/Logging.h"

namespace wayvista {

Q_LOGGING_CATEGORY(modelLog, "wayvista.model")
Q_LOGGING_CATEGORY(widgetLog, "wayvista.widget")
Q_LOGGING_CATEGORY(mapsLog, "wayvista.maps")

} // namespace wayvista
