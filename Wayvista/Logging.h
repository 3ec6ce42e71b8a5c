#pragma once
// The program's logging categories, so that each area's messages can be told
// apart and switched on or off with QT_LOGGING_RULES.
#include <QLoggingCategory>

namespace wayvista {

Q_DECLARE_LOGGING_CATEGORY(modelLog)  // wayvista.model: the app model, its settings and records
Q_DECLARE_LOGGING_CATEGORY(widgetLog) // wayvista.widget: what the app hands the widget
Q_DECLARE_LOGGING_CATEGORY(mapsLog)   // wayvista.maps: the map screens' sources

} // namespace wayvista
