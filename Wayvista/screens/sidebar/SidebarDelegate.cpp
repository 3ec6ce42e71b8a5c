/*
 * Draws the sidebar's rows from the data roles of SidebarModel and gives the view their heights.
 * paint lays down the background, then branches on the row kind for tile, ring, icon and text, and
 * draws the focus ring over the finished row. The two text helpers do the eliding and stacking for
 * the branches. The pixel offsets in paint and the heights in sizeHint belong together: a taller
 * font or tile needs both looked at.
 */
#include "Wayvista/screens/sidebar/SidebarDelegate.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/ProgressRing.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"
#include "Wayvista/screens/sidebar/SidebarModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace wayvista {

namespace {

using Kind = SidebarModel::RowKind;

// The model stores its row kind as an int in this role, so the cast undoes exactly that
// conversion.
Kind kindOf(const QModelIndex& index) {
    return Kind(index.data(SidebarModel::RowKindRole).toInt());
}

// Draws one line of text cut with "…" to fit.
void drawLine(QPainter& painter, const QRect& box, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, int(alignment), QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

// The title over the caption, centred on the row.
void drawTwoLines(QPainter& painter, const QRect& box, const QString& title, const QString& caption,
                  const QFont& captionFont, const QColor& titleColor, const QColor& captionColor) {
    const QFont titleFont = kit::font(kit::TextStyle::body);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int captionHeight = QFontMetrics(captionFont).height();
    // In a row 46 high starting at 0, the centre is 22. With a title 17 high and a caption 14 high
    // the block is 32, so the title starts at 6 and the caption at 24, with one pixel between
    // them.
    const int top = box.center().y() - (titleHeight + 1 + captionHeight) / 2;
    drawLine(painter, QRect(box.left(), top, box.width(), titleHeight), titleFont, titleColor, title);
    drawLine(painter, QRect(box.left(), top + titleHeight + 1, box.width(), captionHeight), captionFont, captionColor,
             caption);
}

} // namespace

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Kind kind = kindOf(index);
    const QPalette& palette = option.palette;
    // The sidebar's highlight is a quiet grey, in which the style's focus
    // ring vanished on the chosen row: the ring is drawn after the row, in
    // the program's own highlight colour.
    QStyleOptionViewItem background = option;
    background.state &= ~QStyle::State_HasFocus;
    // A heading goes without a background; the model's flags leave it unselectable, so it has no
    // highlight to show.
    if (kind != Kind::header) {
        paintBackground(painter, background, index);
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On a selected row the caption takes the title's colour, since the muted one is picked for
    // the plain background and not for the highlight.
    const QColor secondary = selected ? text : kit::secondaryText(palette);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString caption = index.data(SidebarModel::CaptionRole).toString();
    const QColor tint = index.data(SidebarModel::ColorRole).value<QColor>();
    // For an item rectangle from 0 to 199 the content runs from 4 to 191; the examples below use
    // these edges.
    const QRect row = option.rect.adjusted(4, 0, -8, 0);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (kind) {
    case Kind::header: {
        const bool first = index.data(SidebarModel::FirstHeaderRole).toBool();
        const QFont font =
            first ? kit::font(kit::TextStyle::headline) : kit::font(kit::TextStyle::caption, QFont::DemiBold);
        drawLine(*painter, row.adjusted(4, 6, 0, 0), font,
                 first ? palette.color(QPalette::Text) : kit::secondaryText(palette), title,
                 Qt::AlignLeft | Qt::AlignBottom);
        break;
    }
    case Kind::collection:
    case Kind::cruises: {
        // center() gives whole pixels, so half a pixel is added. In a row 46 high the centre is 22
        // and the tile spans 10.5 to 34.5.
        const QRectF tile(row.left(), row.center().y() - tileSize / 2.0 + 0.5, tileSize, tileSize);
        kit::GlyphTile::paint(*painter, tile, sitemere::Glyph(index.data(SidebarModel::GlyphRole).toInt()), tint, true);
        const QRectF ring(row.right() - ringSize, row.center().y() - ringSize / 2.0 + 0.5, ringSize, ringSize);
        kit::ProgressRing::paint(
            *painter, ring, index.data(SidebarModel::ProgressRole).value<sitemere::CollectionProgress>(), tint, false);
        // The text takes what tile and ring leave over. The tile ends at 28, so text starts at 38;
        // the ring starts at 163, and with 4 pixels of gap the text is 121 wide.
        const int left = int(tile.right()) + 10;
        const QRect textBox(left, row.top(), int(ring.left()) - 4 - left, row.height());
        drawTwoLines(*painter, textBox, title, caption, kit::font(kit::TextStyle::caption), text, secondary);
        break;
    }
    case Kind::cruise: {
        const QRect icon(row.left(), row.center().y() - 9, iconFrame, 18);
        kit::paintSymbol(*painter, kit::Symbol(index.data(SidebarModel::SymbolRole).toInt()), icon, tint);
        // QRect::right() is the last column inside the rectangle: an icon 26 wide from 4 ends at
        // 29, so the text starts at 37, close to the 38 of the tiled rows.
        const int left = icon.right() + 8;
        drawTwoLines(*painter, QRect(left, row.top(), row.right() - left, row.height()), title, caption,
                     kit::font(kit::TextStyle::caption2), text, secondary);
        break;
    }
    case Kind::newCruise:
    case Kind::extra: {
        // The New Cruise row gets no colour from the model, so its icon uses the secondary text
        // colour instead of the tint.
        const bool action = kind == Kind::newCruise;
        const QRect icon(row.left(), row.center().y() - 8, iconFrame, 16);
        kit::paintSymbol(*painter, kit::Symbol(index.data(SidebarModel::SymbolRole).toInt()), icon,
                         action ? secondary : tint);
        const QFont captionFont = kit::font(kit::TextStyle::caption);
        // The caption is measured first and the title gets the rest. A caption 20 wide reserves
        // 24, leaving the title 130 pixels; without a caption nothing is reserved.
        const int detailWidth = caption.isEmpty() ? 0 : QFontMetrics(captionFont).horizontalAdvance(caption) + 4;
        const int left = icon.right() + 8;
        drawLine(*painter, QRect(left, row.top(), row.right() - left - detailWidth, row.height()),
                 kit::font(kit::TextStyle::body), action ? secondary : text, title);
        if (!caption.isEmpty())
            drawLine(*painter, QRect(row.right() - detailWidth, row.top(), detailWidth, row.height()), captionFont,
                     secondary, caption, Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    }
    // Restored before the focus ring, so the style draws it without the antialiasing, font and pen
    // set above.
    painter->restore();
    if (kind != Kind::header && (option.state & QStyle::State_HasFocus)) {
        QStyleOptionFocusRect ring;
        // Copies the part both option types share, such as rectangle and state, from the item's
        // option.
        ring.QStyleOption::operator=(option);
        ring.palette = QApplication::palette();
        // Some styles draw the ring only after a keyboard focus change; the flag makes them draw
        // it after a mouse click as well.
        ring.state |= QStyle::State_KeyboardFocusChange;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, painter, option.widget);
    }
}

// Heights differ by kind, so the view must not assume uniform rows. The first heading has the
// larger font and gets two more pixels.
QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    switch (kindOf(index)) {
    case Kind::header:
        return {200, index.data(SidebarModel::FirstHeaderRole).toBool() ? 32 : 30};
    case Kind::collection:
    case Kind::cruises:
        return {200, 46};
    case Kind::cruise:
        return {200, 40};
    case Kind::newCruise:
    case Kind::extra:
        return {200, 32};
    }
    return {200, 32};
}

} // namespace wayvista
