#include "Wayvista/screens/settings/VisitExport.h"

#include "Wayvista/model/AppModel.h"
#include "records/PlaceRecords.h"

#include <algorithm>

namespace wayvista {

std::vector<sitemere::VisitExportRow> exportRows(const AppModel& model) {
    std::vector<sitemere::VisitExportRow> rows;
    for (const auto& [placeID, record] : model.records()) {
        const sitemere::Place* place = model.catalog().place(record.placeID());
        if (!place)
            continue; // a place the catalog no longer has
        for (const records::VisitEntry& visit : record.sortedVisits()) {
            rows.push_back({*place, model.catalog().collections(*place), visit.date(), visit.rating(), visit.note(),
                            qint64(visit.photos().size())});
        }
    }
    // Newest first; undated visits count as the distant past, and equal
    // dates keep the records' order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (!a.date || !b.date)
            return a.date.has_value() && !b.date.has_value();
        return *b.date < *a.date;
    });
    return rows;
}

QString visitsCSVText(const AppModel& model) {
    return sitemere::VisitsCSV::make(exportRows(model));
}

} // namespace wayvista
