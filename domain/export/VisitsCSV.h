// Writes the user's visits as a CSV file.
#pragma once

#include "domain/places/CollectionID.h"
#include "domain/places/Place.h"
#include "domain/support/Date.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace sitemere {

// One visit as the export prints it; the caller chooses which visits and in
// which order.
struct VisitExportRow {
    Place place;
    std::vector<CollectionID> collections; // printed in this order
    std::optional<Date> date;              // none for an undated visit
    qint64 rating = 0;                     // 0 or less: not rated
    QString note;
    qint64 photos = 0;
};

namespace VisitsCSV {

// The ten column names of the header line.
const QStringList& header();

// The whole file: the header line, then one line per row, every line ended by
// CR LF. Coordinates always use a decimal point; dates are the visit's day in
// the system's current time zone.
QString make(const std::vector<VisitExportRow>& rows);
// The same with the day judged in the given time zone.
QString make(const std::vector<VisitExportRow>& rows, const QTimeZone& timeZone);

// One field as written: an apostrophe in front of text a spreadsheet could
// take for a formula (anything that starts with a formula sign, after white
// space and in full-width form too, except a plain decimal number), then quotes around text holding a comma, a quote or a
// line break (inner quotes doubled).
QString escape(const QString& field);

} // namespace VisitsCSV
} // namespace sitemere
