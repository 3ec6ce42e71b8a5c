// The globe screen's search: what a query finds (up to 5 cruises from two characters, then up to 12 places), the suggestion model and its painting.
#pragma once

#include "Wayvista/screens/kit/RowDelegate.h"
#include "domain/cruises/Cruise.h"
#include "domain/places/Place.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include <QAbstractListModel>
#include <variant>
#include <vector>

namespace wayvista {

namespace globesearch {

inline constexpr int maximumCruises = 5;
inline constexpr int maximumPlaces = 12;

// Whether the display name, ship, line or a stop's port name contains the
// query, ignoring case and accents. `foldedQuery` is already trimmed and folded.
bool cruiseMatches(const sitemere::Cruise& cruise, const QString& foldedQuery);
// The first five matching cruises in the given order; none for a trimmed
// query shorter than two characters.
std::vector<sitemere::Cruise> cruiseHits(const QString& query, const std::vector<sitemere::Cruise>& cruises);

using Hit = std::variant<sitemere::Cruise, sitemere::Place>;

} // namespace globesearch

// The suggestions for one query: the cruise hits, then the place hits; a
// query that finds nothing gets one row that says so and cannot be chosen.
class GlobeSearchModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { IsCruiseRole = Qt::UserRole + 1, CaptionRole, SymbolRole, ColorRole, CompletionRole, NoticeRole };
    static constexpr const char* noMatches = QT_TR_NOOP("No matches");

    explicit GlobeSearchModel(QObject* parent = nullptr);

    // Finds the hits for `query` over the catalog and the user's cruises.
    void setQuery(const QString& query, const sitemere::PlaceCatalog& catalog,
                  const std::vector<sitemere::Cruise>& cruises, const sitemere::VisitLog& log);
    const QString& query() const { return m_query; }
    const std::vector<globesearch::Hit>& hits() const { return m_hits; }
    std::optional<globesearch::Hit> hit(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QString m_query;
    std::vector<globesearch::Hit> m_hits;
    bool m_noMatches = false;
    sitemere::VisitLog m_log;
};

// Paints a cruise suggestion (status icon, name, route), a place suggestion
// (the kit's search row) or the notice that nothing matched.
class GlobeSearchDelegate : public kit::RowDelegate {
    Q_OBJECT
  public:
    using kit::RowDelegate::RowDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace wayvista
