// The visits as export rows and CSV text: one row per visit of a catalog place, newest first, undated last.
#pragma once

#include "domain/export/VisitsCSV.h"

#include <vector>

namespace wayvista {

class AppModel;

std::vector<sitemere::VisitExportRow> exportRows(const AppModel& model);
// VisitsCSV of exportRows(model), in the computer's time zone.
QString visitsCSVText(const AppModel& model);

} // namespace wayvista
