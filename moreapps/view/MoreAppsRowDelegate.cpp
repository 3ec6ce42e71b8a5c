/*
 * Measures and paints a row entirely by itself, without calling the base class. sizeHint() and
 * paint() share the same fonts, text width and wrapping flags through the helpers below; a change
 * to one side alone would clip the text or leave gaps. The text column is derived from the
 * viewport width, so row heights depend on how wide the list is.
 */
#include "moreapps/view/MoreAppsRowDelegate.h"

#include "moreapps/view/MoreAppsRowsModel.h"
#include "moreapps/view/MoreAppsTiles.h"
#include "platform/look/TextStyles.h"

#include <QAbstractItemView>
#include <QPainter>

namespace fellbrook {

namespace {

constexpr int verticalPadding = 10;
constexpr int lineGap = 2;

// The row spans the list's viewport; the option's rect is not yet laid out
// when the list asks for a size.
int rowWidth(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

// What is left after the fixed parts: a 400 pixel row gives 400 - 24 - 36 - 24 - 16 = 300. The
// floor of 40 takes over below a row width of 140, so wrapping always has a positive width.
int textWidth(const QStyleOptionViewItem& option) {
    using D = MoreAppsRowDelegate;
    return std::max(40, rowWidth(option) - 2 * D::margin - D::tileSize - 2 * D::spacing - D::arrowSize);
}

// The height of 10000 is just room to wrap in; the result is the space the text really needs.
// Empty text gives a null rectangle of height 0.
QRect textBlock(const QFont& font, int width, const QString& text) {
    if (text.isEmpty())
        return {};
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignLeft, text);
}

} // namespace

QFont MoreAppsRowDelegate::nameFont(const QFont& base) {
    return platform::look::styledFont(base, platform::look::TextStyle::headline);
}

QFont MoreAppsRowDelegate::detailFont(const QFont& base) {
    return platform::look::styledFont(base, platform::look::TextStyle::caption);
}

QSize MoreAppsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = textWidth(option);
    const QRect name = textBlock(nameFont(option.font), width, index.data(Qt::DisplayRole).toString());
    const QRect detail =
        textBlock(detailFont(option.font), width, index.data(MoreAppsRowsModel::DetailRole).toString());
    // The gap counts only when there is a detail. A name of 20 and a detail of 15 make 37, so the
    // row is 37 + 20 = 57 high; the name alone is lower than the tile, so the row is 36 + 20 = 56.
    const int text = name.height() + (detail.isEmpty() ? 0 : lineGap + detail.height());
    return {rowWidth(option), std::max(tileSize, text) + 2 * verticalPadding};
}

void MoreAppsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor hover = palette.color(QPalette::Highlight);
        // A translucent highlight keeps the normal text colour readable. Selection wins when the
        // row is also hovered.
        hover.setAlpha(option.state & QStyle::State_Selected ? 60 : 30);
        painter->fillRect(rect, hover);
    }

    // QRect::center() names a whole pixel, and the 0.5 moves to its middle. In a row 57 high
    // starting at 0 the centre is 28, so the tile starts at 28 - 18 + 0.5 = 10.5 and leaves 10.5
    // below as well.
    const QRectF tile(rect.left() + margin, rect.center().y() - tileSize / 2.0 + 0.5, tileSize, tileSize);
    const QColor tint = index.data(MoreAppsRowsModel::TintRole).value<QColor>();
    if (index.data(MoreAppsRowsModel::IsSeeAllRole).toBool())
        MoreAppsTiles::paintSeeAllTile(*painter, tile);
    else
        MoreAppsTiles::paintEntryTile(*painter, tile, tint, index.data(MoreAppsRowsModel::SymbolRole).toString());

    const int width = textWidth(option);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(MoreAppsRowsModel::DetailRole).toString();
    const QFont nameFontValue = nameFont(option.font);
    const QFont detailFontValue = detailFont(option.font);
    const QRect nameBlock = textBlock(nameFontValue, width, name);
    const QRect detailBlock = textBlock(detailFontValue, width, detail);
    const int textHeight = nameBlock.height() + (detail.isEmpty() ? 0 : lineGap + detailBlock.height());
    const int left = int(tile.right()) + spacing;
    int top = rect.center().y() - textHeight / 2 + 1;

    // Feed text is drawn as it stands: drawText never reads markup.
    painter->setFont(nameFontValue);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(left, top, width, nameBlock.height()), Qt::TextWordWrap | Qt::AlignLeft, name);
    if (!detail.isEmpty()) {
        // The detail starts below the wrapped name, however many lines that took.
        top += nameBlock.height() + lineGap;
        painter->setFont(detailFontValue);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(QRect(left, top, width, detailBlock.height()), Qt::TextWordWrap | Qt::AlignLeft, detail);
    }

    const QRectF arrow(rect.right() - margin - arrowSize, rect.center().y() - arrowSize / 2.0 + 0.5, arrowSize,
                       arrowSize);
    MoreAppsTiles::paintOpensArrow(*painter, arrow, palette.color(QPalette::Highlight));

    // A hairline between rows.
    painter->setPen(palette.color(QPalette::Mid));
    // Starts at the text column and uses the row's own last pixel line, so the next row does not
    // paint over it.
    painter->drawLine(QPoint(left, rect.bottom()), QPoint(rect.right(), rect.bottom()));
    painter->restore();
}

} // namespace fellbrook
