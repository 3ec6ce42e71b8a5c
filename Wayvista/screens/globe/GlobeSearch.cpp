/*
 * Finds the cruises and places that match a typed query, holds them as one flat list of rows and
 * draws those rows. GlobeSearchField calls setQuery, which runs both searches and swaps in the
 * result, then reads rowCount to decide whether to show the list at all. The model and the
 * delegate meet only in the data roles: data() answers per kind of row, and the delegate picks its
 * layout from NoticeRole and IsCruiseRole. A chosen row comes back through hit(), which yields
 * nothing for the notice.
 */
#include "Wayvista/screens/globe/GlobeSearch.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"
#include "Wayvista/screens/sidebar/SidebarRows.h"
#include "domain/places/SearchText.h"

#include <QFontMetrics>
#include <QPainter>

namespace wayvista {

namespace {
// Shared by paint() and sizeHint(), so that the notice gets the width it is drawn in.
constexpr int noticePadding = 10;
}

namespace globesearch {

bool cruiseMatches(const sitemere::Cruise& cruise, const QString& foldedQuery) {
    using sitemere::searchtext::contains;
    if (contains(cruise.displayName(), foldedQuery) || contains(cruise.ship, foldedQuery) ||
        contains(cruise.line, foldedQuery))
        return true;
    // The stops are walked only when the cruise's own texts all miss.
    for (const sitemere::CruisePort& stop : cruise.stops()) {
        if (contains(stop.name, foldedQuery))
            return true;
    }
    return false;
}

std::vector<sitemere::Cruise> cruiseHits(const QString& query, const std::vector<sitemere::Cruise>& cruises) {
    std::vector<sitemere::Cruise> hits;
    const QString folded = sitemere::searchtext::foldedQuery(query);
    if (folded.size() < 2)
        return hits;
    for (const sitemere::Cruise& cruise : cruises) {
        if (!cruiseMatches(cruise, folded))
            continue;
        hits.push_back(cruise);
        // Tested after the push, so the scan ends with the fifth hit; a limit of 0 would still let
        // one through.
        if (int(hits.size()) == maximumCruises)
            break;
    }
    return hits;
}

} // namespace globesearch

GlobeSearchModel::GlobeSearchModel(QObject* parent) : QAbstractListModel(parent) {}

// The hits are gathered before the reset begins, so views keep the old rows until the new ones are
// ready. The log is stored because data() needs it for the place rows after this call has
// returned.
void GlobeSearchModel::setQuery(const QString& query, const sitemere::PlaceCatalog& catalog,
                                const std::vector<sitemere::Cruise>& cruises, const sitemere::VisitLog& log) {
    std::vector<globesearch::Hit> hits;
    for (sitemere::Cruise& cruise : globesearch::cruiseHits(query, cruises))
        hits.emplace_back(std::move(cruise));
    for (sitemere::Place& place : catalog.search(query, globesearch::maximumPlaces))
        hits.emplace_back(std::move(place));
    beginResetModel();
    m_query = query;
    // Must be worked out before the next line moves the hits away. A query that folds to nothing
    // leaves this false, so the model has no rows and the field hides the list.
    m_noMatches = hits.empty() && !sitemere::searchtext::foldedQuery(query).isEmpty();
    m_hits = std::move(hits);
    m_log = log;
    endResetModel();
}

// While the notice is up m_hits is empty, so its row 0 fails the range test and cannot be taken
// for a hit.
std::optional<globesearch::Hit> GlobeSearchModel::hit(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_hits.size()))
        return std::nullopt;
    return m_hits[std::size_t(index.row())];
}

int GlobeSearchModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The notice counts as a row; with 0 here the field would hide the list instead of showing it.
    return m_noMatches ? 1 : int(m_hits.size());
}

Qt::ItemFlags GlobeSearchModel::flags(const QModelIndex& index) const {
    // No index test is needed: when this is set, the notice is the only row.
    if (m_noMatches)
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QVariant GlobeSearchModel::data(const QModelIndex& index, int role) const {
    if (m_noMatches && index.isValid() && index.row() == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return tr(noMatches);
        case NoticeRole:
            return true;
        case CompletionRole:
            return m_query;
        default:
            return {};
        }
    }
    const auto found = hit(index);
    if (!found)
        return {};
    if (role == CompletionRole)
        return m_query; // the field keeps the query while the suggestions are browsed
    if (const auto* cruise = std::get_if<sitemere::Cruise>(&*found)) {
        const sidebar::StatusIcon icon = sidebar::statusIcon(cruise->status);
        switch (role) {
        case Qt::DisplayRole:
            return cruise->displayName();
        case Qt::AccessibleTextRole:
            return sidebar::cruiseAccessibleName(*cruise) + QStringLiteral(", ") + cruise->routeSummary();
        case IsCruiseRole:
            return true;
        case CaptionRole:
            return cruise->routeSummary();
        case SymbolRole:
            // Passed as a plain int, which the delegate turns back into a kit::Symbol.
            return int(icon.symbol);
        case ColorRole:
            return icon.color;
        default:
            return {};
        }
    }
    // The cruise branch returns for every role, so only a place can be left here.
    const auto& place = std::get<sitemere::Place>(*found);
    switch (role) {
    case Qt::DisplayRole:
        return place.name;
    case Qt::AccessibleTextRole:
        return kit::SearchRow::accessibleText(kit::SearchRow::content(place, m_log));
    case IsCruiseRole:
        return false;
    case kit::SearchRow::ContentRole:
        return QVariant::fromValue(kit::SearchRow::content(place, m_log));
    default:
        return {};
    }
}

void GlobeSearchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Asked first because the notice has no value for IsCruiseRole either, which reads as false
    // and would send it down the place branch. It also returns before the row background is
    // painted.
    if (index.data(GlobeSearchModel::NoticeRole).toBool()) {
        painter->save();
        painter->setFont(kit::font(kit::TextStyle::body));
        painter->setPen(kit::secondaryText(option.palette));
        painter->drawText(option.rect.adjusted(noticePadding, 0, -noticePadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
        return;
    }
    paintBackground(painter, option, index);
    const bool selected = option.state & QStyle::State_Selected;
    if (!index.data(GlobeSearchModel::IsCruiseRole).toBool()) {
        kit::SearchRow::paint(*painter, option.rect,
                              index.data(kit::SearchRow::ContentRole).value<kit::SearchRow::Content>(), option.palette,
                              selected);
        return;
    }
    const QRect row = option.rect.adjusted(6, 5, -6, -5);
    painter->save();
    kit::paintSymbol(*painter, kit::Symbol(index.data(GlobeSearchModel::SymbolRole).toInt()),
                     QRectF(row.left(), row.center().y() - 9, 20, 18),
                     index.data(GlobeSearchModel::ColorRole).value<QColor>());
    const int left = row.left() + 28;
    const QFont titleFont = kit::font(kit::TextStyle::body);
    const QFont captionFont = kit::font(kit::TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    // Reaches the inset right edge. In a 300 wide row starting at 0, the inset row starts at 6 and
    // is 288 wide, the text starts at 34, and 6 + 288 - 34 leaves 260.
    const int width = row.left() + row.width() - left;
    // Centres the two lines as one block: heights of 16 and 13 start it 14 above the middle.
    const int top = row.center().y() - (titleMetrics.height() + captionMetrics.height()) / 2;
    painter->setFont(titleFont);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->setFont(captionFont);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : kit::secondaryText(option.palette));
    painter->drawText(
        QRect(left, top + titleMetrics.height(), width, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        captionMetrics.elidedText(index.data(GlobeSearchModel::CaptionRole).toString(), Qt::ElideRight, width));
    painter->restore();
}

// The field sizes its popup by the widest of these hints, so each branch must allow for what
// paint() takes up, or texts are cut short.
QSize GlobeSearchDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (index.data(GlobeSearchModel::NoticeRole).toBool()) {
        const QFontMetrics metrics(kit::font(kit::TextStyle::body));
        return {metrics.horizontalAdvance(index.data().toString()) + 2 * noticePadding, metrics.height() + 14};
    }
    if (!index.data(GlobeSearchModel::IsCruiseRole).toBool())
        return kit::SearchRow::sizeHint(index.data(kit::SearchRow::ContentRole).value<kit::SearchRow::Content>());
    const QFontMetrics titleMetrics(kit::font(kit::TextStyle::body));
    const QFontMetrics captionMetrics(kit::font(kit::TextStyle::caption));
    // Insets and icon as paint() lays them out.
    const int text = std::max(titleMetrics.horizontalAdvance(index.data().toString()),
                              captionMetrics.horizontalAdvance(index.data(GlobeSearchModel::CaptionRole).toString()));
    // The 10 is the inset of 5 above and below. A text 260 wide asks for 6 + 28 + 260 + 6 = 300,
    // just what paint() needs to draw it whole.
    return {6 + 28 + text + 6, titleMetrics.height() + captionMetrics.height() + 10};
}

} // namespace wayvista
