/*
 * Turns the picker's state into one flat list of rows and serves that list to the view. build()
 * works from its Input alone and touches no model, so the caller runs it again after a change and
 * hands the result to setRows(), which replaces the old rows as a whole. data() and flags() then
 * answer from the stored rows. A hit's row holds its position in the hits it was built from, so
 * rows and hits must be renewed together.
 */
#include "Wayvista/screens/cruises/PortPickerRows.h"

#include "Wayvista/screens/cruises/CruiseDraft.h"
#include "Wayvista/screens/cruises/PortTexts.h"

#include <QStringList>

namespace wayvista {

MapHit MapHit::from(const platform::geocode::MapItem& item, const QString& fallbackName) {
    MapHit hit;
    // A new id each time: the same place found by two searches gives two different hits.
    hit.id = QUuid::createUuid();
    hit.name = item.name.isEmpty() ? fallbackName : item.name;
    // The second line says where the hit is, without saying its name again.
    QStringList parts = item.detail.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // "Bergen" with the detail "Bergen, Vestland, Norway" becomes "Vestland, Norway". Just whole
    // parts that equal the name exactly are dropped, so "Bergen Havn" would stay.
    if (!item.name.isEmpty())
        parts.removeAll(item.name);
    hit.detail = parts.join(QStringLiteral(", "));
    hit.country = item.isoCountryCode;
    hit.point = {item.latitude, item.longitude};
    return hit;
}

std::optional<sitemere::CruisePort> MapHit::makePort() const {
    return sitemere::CruisePort::custom(name, country, point, QUuid::createUuid());
}

QString PortPickerRows::searchMapTitle(const QString& query) {
    return tr("Search the map for \u201C%1\u201D").arg(query);
}

namespace {

PickerRow textRow(PickerRow::Kind kind, const QString& text) {
    PickerRow row;
    row.kind = kind;
    row.text = text;
    return row;
}

} // namespace

std::vector<PickerRow> PortPickerRows::build(const Input& input) {
    using Kind = PickerRow::Kind;
    std::vector<PickerRow> rows;
    const auto portRow = [](const sitemere::CruisePort& port) {
        // The values follow the order of PickerRow's fields and must change with it; -1 means the
        // row belongs to no hit.
        return PickerRow{Kind::port, port.name, PortTexts::pickerDetail(port), port, -1, true};
    };
    // Without a catalog an empty one is searched and browsed, so the other sections are still
    // built. It is declared out here because the reference below may point to it.
    const sitemere::PortCatalog empty;
    const sitemere::PortCatalog& catalog = input.catalog ? *input.catalog : empty;

    // Trimming decides just which view is shown; the search and the link's title get the query as
    // typed.
    if (!trimmedSpacesAndTabs(input.query).isEmpty()) {
        const std::vector<sitemere::CruisePort> found = catalog.search(input.query, input.customPorts, catalogLimit);
        // With no match the header itself carries the message and no port rows follow it.
        rows.push_back(textRow(Kind::header, found.empty() ? tr(noMatchHeader) : tr(cruisePortsHeader)));
        for (const sitemere::CruisePort& port : found)
            rows.push_back(portRow(port));

        rows.push_back(textRow(Kind::header, tr(somewhereElseHeader)));
        PickerRow search = textRow(Kind::mapSearch, input.searching ? tr(searchingTitle) : searchMapTitle(input.query));
        // flags() turns this into a row that cannot be chosen until the rows are built again after
        // the search.
        search.enabled = !input.searching;
        rows.push_back(search);
        for (size_t i = 0; i < input.hits.size(); ++i) {
            const MapHit& hit = input.hits[i];
            PickerRow row = textRow(Kind::hit, hit.name);
            row.detail = hit.detail;
            row.hit = int(i);
            rows.push_back(row);
        }
        if (!input.status.isEmpty())
            rows.push_back(textRow(Kind::status, input.status));
        rows.push_back(textRow(Kind::footer, tr(somewhereElseFooter)));
    } else {
        // The user's section appears with at least one port in it, so no bare header is left at
        // the top.
        if (!input.customPorts.empty()) {
            rows.push_back(textRow(Kind::header, tr(yourPortsHeader)));
            for (const sitemere::CruisePort& port : input.customPorts)
                rows.push_back(portRow(port));
        }
        for (const QString& region : catalog.regions()) {
            rows.push_back(textRow(Kind::header, region));
            for (const sitemere::CruisePort& port : catalog.portsIn(region))
                rows.push_back(portRow(port));
        }
    }
    rows.push_back(textRow(Kind::pinDrop, tr(dropPinTitle)));
    return rows;
}

void PortPickerRows::setRows(std::vector<PickerRow> rows) {
    // A reset makes an attached view forget its selection and current row, so a caller that wants
    // them kept has to set them again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PortPickerRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PortPickerRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PickerRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::AccessibleTextRole:
        return row.text;
    // The port is read without a check: a row of kind port must carry one, as those from build()
    // do.
    case Qt::AccessibleDescriptionRole:
        // A port's country is what it reads after its name; a hit's place.
        if (row.kind == PickerRow::Kind::port)
            return PortTexts::countryName(*row.port);
        return row.detail;
    case KindRole:
        return int(row.kind);
    case DetailRole:
        return row.detail;
    case CustomRole:
        return row.port && row.port->isCustom();
    default:
        return {};
    }
}

// Headers, notes and footers get no flags at all, so they can be neither selected nor clicked as
// items.
Qt::ItemFlags PortPickerRows::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    const PickerRow& row = m_rows[size_t(index.row())];
    if (!row.actionable())
        return Qt::NoItemFlags;
    return row.enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace wayvista
