// The row of one catalog place in the globe search, the cluster list and the bucket list: glyph tile, name, and the team or location line.
//
//   model data:   return QVariant::fromValue(kit::SearchRow::content(place, appModel.log()));
//                 (under kit::SearchRow::ContentRole)
//   view:         view->setItemDelegate(new kit::SearchRowDelegate(view));
//
// The tile is the place's pin colour and glyph (whatever the focus), 20 px,
// filled once the place is visited. The second line is "<team> · <league>"
// of the first tenant, else "<area>, <country name>" (either alone). The
// row's accessible text is both lines.
#pragma once

#include "Wayvista/screens/kit/RowDelegate.h"
#include "domain/places/Glyph.h"
#include "domain/places/Place.h"
#include "domain/progress/VisitLog.h"

#include <QColor>
#include <QMetaType>

namespace wayvista::kit {

namespace SearchRow {

// What one row shows.
struct Content {
    sitemere::Glyph glyph = sitemere::Glyph::globe;
    QColor color;
    bool filled = false;
    QString title;
    QString subtitle;

    bool operator==(const Content&) const = default;
};

// The model role that carries a Content.
inline constexpr int ContentRole = Qt::UserRole + 700;
inline constexpr int tileSize = 20;

// The desktop language's name of a country code (ICU); none for an empty or unknown code.
std::optional<QString> countryName(const QString& code);
// The second line of a place.
QString subtitle(const sitemere::Place& place);
Content content(const sitemere::Place& place, const sitemere::VisitLog& log);
QString accessibleText(const Content& content);

// Draws a row into `rect` (the tile, then the two lines, cut with "…").
void paint(QPainter& painter, const QRect& rect, const Content& content, const QPalette& palette,
           bool selected = false);
QSize sizeHint(const Content& content);

} // namespace SearchRow

// Paints SearchRow::Content from SearchRow::ContentRole, with the style's
// selection background underneath.
class SearchRowDelegate : public RowDelegate {
    Q_OBJECT
  public:
    using RowDelegate::RowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace wayvista::kit

Q_DECLARE_METATYPE(wayvista::kit::SearchRow::Content)
