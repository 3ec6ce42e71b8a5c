// The rows of the port picker's one list (section headers, ports, the map search and its hits, the pin-drop link) and the model that hands them to the list view.
//
//   PortPickerRows::Input input{query, &model.ports(), model.customPorts(), hits, searching, status};
//   rows->setRows(PortPickerRows::build(input));
//   const PickerRow& row = rows->row(index.row());
//
// Which sections show depends on the query trimmed of spaces and tabs: a
// search shows the matching ports and "Somewhere else" (the map search);
// a blank query shows the user's own ports and the catalog by region. The
// pin-drop link is always last.
#pragma once

#include "domain/cruises/CruisePort.h"
#include "domain/cruises/PortCatalog.h"
#include "domain/geo/GeoPoint.h"
#include "platform/geocode/Geocoder.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace wayvista {

// One answer of the map search, made into a port only when picked.
struct MapHit {
    QUuid id;
    QString name;
    QString detail;  // area and country, leaving out what repeats the name
    QString country; // ISO code; may be empty
    sitemere::GeoPoint point;

    // `fallbackName` (the trimmed query) names an item that has no name.
    static MapHit from(const platform::geocode::MapItem& item, const QString& fallbackName);
    // A new user-made port at the hit, with an id of its own each time; none
    // when the hit lies off the Earth.
    std::optional<sitemere::CruisePort> makePort() const;
};

struct PickerRow {
    enum class Kind { header, port, mapSearch, hit, status, footer, pinDrop };

    Kind kind = Kind::header;
    QString text;   // the header, footer or status; the button's label; the port's or hit's name
    QString detail; // the second line of a port or hit
    std::optional<sitemere::CruisePort> port;
    int hit = -1; // the hit's position in the map results
    bool enabled = true;

    // Rows that do something when clicked.
    bool actionable() const {
        return kind == Kind::port || kind == Kind::mapSearch || kind == Kind::hit || kind == Kind::pinDrop;
    }
};

class PortPickerRows : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr const char* cruisePortsHeader = QT_TR_NOOP("Cruise ports");
    static constexpr const char* noMatchHeader = QT_TR_NOOP("No listed port matches");
    static constexpr const char* somewhereElseHeader = QT_TR_NOOP("Somewhere else");
    static constexpr const char* somewhereElseFooter =
        QT_TR_NOOP("A place from the map is saved with this cruise as your own port.");
    static constexpr const char* yourPortsHeader = QT_TR_NOOP("Your ports");
    static constexpr const char* dropPinTitle = QT_TR_NOOP("Drop a pin on the map\u2026");
    static constexpr const char* searchingTitle = QT_TR_NOOP("Searching\u2026");
    // The catalog search shows at most this many ports.
    static constexpr int catalogLimit = 40;

    // The model role that carries a row's kind, as an int.
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int DetailRole = Qt::UserRole + 2;
    static constexpr int CustomRole = Qt::UserRole + 3;

    struct Input {
        QString query; // as typed
        const sitemere::PortCatalog* catalog = nullptr;
        std::vector<sitemere::CruisePort> customPorts;
        std::vector<MapHit> hits;
        bool searching = false;
        QString status;
    };

    // "Search the map for “<query as typed>”".
    static QString searchMapTitle(const QString& query);
    static std::vector<PickerRow> build(const Input& input);

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<PickerRow> rows);
    const std::vector<PickerRow>& rows() const { return m_rows; }
    const PickerRow& row(int index) const { return m_rows.at(size_t(index)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    std::vector<PickerRow> m_rows;
};

} // namespace wayvista
