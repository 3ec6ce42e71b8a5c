/*
 * Draws a port picker row and reports its height, reading what it needs from the model's roles and
 * keeping nothing between calls. paint() and sizeHint() both get the row's kind from kindOf() and
 * branch on it, so an offset changed in one usually needs a matching height in the other. In
 * paint() the hover and selection shade goes down first, then the kind's own content, then the
 * focus ring on top. The painter's state is saved before and restored after, because the view uses
 * the same painter for the next row.
 */
#include "Wayvista/screens/cruises/PortPickerDelegate.h"

#include "Wayvista/screens/cruises/PortPickerRows.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QPainter>
#include <QPainterPath>

namespace wayvista {

namespace {

using Kind = PickerRow::Kind;

// Names start at sidePadding + tileSize + spacing = 16 + 22 + 10 = 48 pixels from the row's left
// edge, whether a tile, a symbol or nothing stands before them, so they line up down the list.
// Headers and footers start at 16.
constexpr int sidePadding = 16;
constexpr int tileSize = 22;
constexpr int symbolSize = 16;
constexpr int spacing = 10;

// An index without data gives 0 here, which reads as Kind::header.
Kind kindOf(const QModelIndex& index) {
    return Kind(index.data(PortPickerRows::KindRole).toInt());
}

void drawLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
              int flags = Qt::AlignVCenter | Qt::AlignLeft) {
    painter.setFont(font);
    painter.setPen(color);
    // The text is measured with the same font the painter was just given; with another one the cut
    // would miss the rectangle's edge.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, flags | Qt::TextSingleLine, shown);
}

// A name over a caption line, or the name alone, centred in `rect`.
void drawTwoLines(QPainter& painter, const QRect& rect, const QString& name, const QString& detail,
                  const QPalette& palette) {
    const QFont nameFont = kit::font(kit::TextStyle::body);
    const QFont detailFont = kit::font(kit::TextStyle::caption);
    const QColor ink = palette.color(QPalette::WindowText);
    if (detail.isEmpty()) {
        drawLine(painter, rect, name, nameFont, ink);
        return;
    }
    const int nameHeight = QFontMetrics(nameFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    // The two lines and the 1-pixel gap are centred as one block. In a 44-pixel row with heights
    // of 17 and 13, top is (44 - 17 - 1 - 13) / 2 = 6 and the detail starts at 24.
    const int top = rect.top() + (rect.height() - nameHeight - 1 - detailHeight) / 2;
    drawLine(painter, QRect(rect.left(), top, rect.width(), nameHeight), name, nameFont, ink);
    drawLine(painter, QRect(rect.left(), top + nameHeight + 1, rect.width(), detailHeight), detail, detailFont,
             kit::secondaryText(palette));
}

} // namespace

void PortPickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const Kind kind = kindOf(index);
    const QPalette& palette = option.palette;
    // Both the view and the item must be enabled. The model withholds the item flag from the map
    // search while a search runs, which greys it here.
    const bool enabled = option.state & QStyle::State_Enabled && index.flags() & Qt::ItemIsEnabled;
    // The same kinds as PickerRow::actionable(), repeated because just the roles are read here; a
    // new clickable kind has to be added in both places.
    const bool actionable = kind == Kind::port || kind == Kind::mapSearch || kind == Kind::hit || kind == Kind::pinDrop;

    if (actionable && enabled && (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(option.rect).adjusted(6, 1, -6, -1), 6, 6);
        // A row both selected and under the mouse takes the stronger shade.
        const double strength = option.state & QStyle::State_Selected ? 0.14 : 0.07;
        painter->fillPath(highlight, kit::withOpacity(palette.color(QPalette::WindowText), strength));
    }

    const QRect inner = option.rect.adjusted(sidePadding, 0, -sidePadding, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (kind) {
    case Kind::header: {
        // The header hangs near the bottom of its row, close to the section it names. In a
        // 34-pixel row starting at 0, bottom() is 33, so the line covers 13 to 30 and the space
        // above parts the sections.
        const QRect line(inner.left(), inner.bottom() - 20, inner.width(), 18);
        drawLine(*painter, line, text, kit::font(kit::TextStyle::subheadline, QFont::DemiBold),
                 kit::secondaryText(palette));
        break;
    }
    case Kind::port: {
        const bool custom = index.data(PortPickerRows::CustomRole).toBool();
        const QRectF tile(inner.left(), inner.center().y() - tileSize / 2.0 + 0.5, tileSize, tileSize);
        // The last argument is all that sets a user-made port's tile apart from a catalog port's.
        kit::GlyphTile::paint(*painter, tile, sitemere::Glyph::ship, kit::cruiseColor(), !custom);
        const QRect texts = inner.adjusted(tileSize + spacing, 0, 0, 0);
        drawTwoLines(*painter, texts, text, index.data(PortPickerRows::DetailRole).toString(), palette);
        break;
    }
    case Kind::mapSearch: {
        QColor accent = kit::brandAccent();
        if (!enabled)
            accent = kit::secondaryText(palette);
        // The 3 pixels centre the 16-pixel symbol in the 22-pixel tile column; the 18-pixel pin
        // below needs 2.
        const QRectF symbol(inner.left() + 3, inner.center().y() - symbolSize / 2.0 + 0.5, symbolSize, symbolSize);
        kit::paintSymbol(*painter, kit::Symbol::map, symbol, accent);
        drawLine(*painter, inner.adjusted(tileSize + spacing, 0, 0, 0), text, kit::font(kit::TextStyle::body), accent);
        break;
    }
    case Kind::hit:
        drawTwoLines(*painter, inner.adjusted(tileSize + spacing, 0, 0, 0), text,
                     index.data(PortPickerRows::DetailRole).toString(), palette);
        break;
    case Kind::status:
        drawLine(*painter, inner.adjusted(tileSize + spacing, 0, 0, 0), text, kit::font(kit::TextStyle::caption),
                 kit::secondaryText(palette));
        break;
    case Kind::footer:
        drawLine(*painter, inner.adjusted(0, 2, 0, 0), text, kit::font(kit::TextStyle::caption),
                 kit::secondaryText(palette), Qt::AlignTop | Qt::AlignLeft);
        break;
    case Kind::pinDrop: {
        const QColor ink = palette.color(QPalette::WindowText);
        const QRectF symbol(inner.left() + 2, inner.center().y() - 9, 18, 18);
        kit::paintSymbol(*painter, kit::Symbol::mapPinEllipse, symbol, kit::cruiseColor());
        // Cutting 20 pixels off the right keeps a long label clear of the 11-pixel chevron, with 9
        // pixels between them.
        drawLine(*painter, inner.adjusted(tileSize + spacing, 0, -20, 0), text, kit::font(kit::TextStyle::body), ink);
        const QRectF chevron(inner.right() - 11, inner.center().y() - 5.5, 11, 11);
        kit::paintSymbol(*painter, kit::Symbol::chevronRight, chevron, kit::tertiaryText(palette));
        break;
    }
    }

    // Unlike the shade, the ring does not ask whether the row is enabled, so the map search can
    // keep it during a search.
    if (option.state & QStyle::State_HasFocus && actionable) {
        painter->setPen(QPen(kit::withOpacity(kit::brandAccent(), 0.8), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(6.5, 1.5, -6.5, -1.5), 6, 6);
    }
    painter->restore();
}

QSize PortPickerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A view may ask before the option has a rectangle; 400 then stands in for the width.
    const int width = option.rect.width() > 0 ? option.rect.width() : 400;
    switch (kindOf(index)) {
    case Kind::header:
        return {width, 34};
    case Kind::port:
    case Kind::hit:
        // The same test as in drawTwoLines(): a row without a detail has one line and needs 34
        // pixels, not 44.
        return {width, index.data(PortPickerRows::DetailRole).toString().isEmpty() ? 34 : 44};
    case Kind::mapSearch:
    case Kind::pinDrop:
        return {width, 36};
    case Kind::status:
        return {width, 24};
    case Kind::footer:
        return {width, 30};
    }
    return {width, 30};
}

} // namespace wayvista
