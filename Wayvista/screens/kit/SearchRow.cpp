/*
 * Turns a catalog place into a plain Content value, and draws, measures or describes rows from
 * that value. A model builds it with content() and hands it over under ContentRole; the delegate
 * takes it back in paint() and sizeHint(), so neither needs the place or the visit log. Both use
 * the same fonts and spacing constants, and a change to the layout of one has to be made in the
 * other.
 */
#include "Wayvista/screens/kit/SearchRow.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Typography.h"
#include "domain/places/CollectionID.h"
#include "domain/places/League.h"
#include "platform/i18n/CountryNames.h"

#include <QFontMetrics>
#include <QPainter>

namespace wayvista::kit {

namespace SearchRow {

namespace {

constexpr int spacing = 8;
constexpr int verticalPadding = 5;
constexpr int horizontalPadding = 6;

} // namespace

std::optional<QString> countryName(const QString& code) {
    return platform::i18n::countryName(code);
}

QString subtitle(const sitemere::Place& place) {
    if (!place.tenants.empty()) {
        const sitemere::Tenant& first = place.tenants.front();
        return first.team + QStringLiteral(" \u00B7 ") + sitemere::league::title(first.league);
    }
    return place.locationLine(countryName);
}

// The visited state is copied at this moment; a Content made earlier does not follow the log.
Content content(const sitemere::Place& place, const sitemere::VisitLog& log) {
    return Content{place.glyph(), collectionColor(sitemere::CollectionID::style(place)), log.visited(place.id),
                   place.name, subtitle(place)};
}

QString accessibleText(const Content& content) {
    // An empty subtitle would otherwise leave a trailing comma.
    if (content.subtitle.isEmpty())
        return content.title;
    return content.title + QStringLiteral(", ") + content.subtitle;
}

void paint(QPainter& painter, const QRect& rect, const Content& content, const QPalette& palette, bool selected) {
    const QRect inner = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    // The centre of an integer rectangle is a pixel index, so half a pixel is added: an inner
    // height of 21 from y 5 gives 15, and the tile runs from 5.5 to 25.5, the exact middle.
    const QRectF tile(inner.left(), inner.center().y() - tileSize / 2.0 + 0.5, tileSize, tileSize);
    GlyphTile::paint(painter, tile, content.glyph, content.color, content.filled);

    const int textLeft = inner.left() + tileSize + spacing;
    // In a row 200 px wide at x 0, the text starts at 34 and gets 159 px; a row too narrow for
    // text gets 0 instead of a negative width.
    const int textWidth = std::max(0, inner.right() - textLeft);
    const QFont titleFont = font(TextStyle::body);
    const QFont captionFont = font(TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const bool twoLines = !content.subtitle.isEmpty();
    const int height = titleMetrics.height() + (twoLines ? captionMetrics.height() : 0);
    int top = inner.center().y() - height / 2;

    painter.save();
    painter.setFont(titleFont);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(content.title, Qt::ElideRight, textWidth));
    top += titleMetrics.height();
    if (twoLines) {
        painter.setFont(captionFont);
        painter.setPen(selected ? palette.color(QPalette::HighlightedText) : secondaryText(palette));
        painter.drawText(QRect(textLeft, top, textWidth, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         captionMetrics.elidedText(content.subtitle, Qt::ElideRight, textWidth));
    }
    painter.restore();
}

QSize sizeHint(const Content& content) {
    const QFontMetrics titleMetrics(font(TextStyle::body));
    const QFontMetrics captionMetrics(font(TextStyle::caption));
    // One line of 17 px is lower than the tile, so the row is 20 + 10 = 30 px high; two lines of
    // 17 and 14 px give 31 + 10 = 41.
    const int text = titleMetrics.height() + (content.subtitle.isEmpty() ? 0 : captionMetrics.height());
    const int width =
        tileSize + spacing + 2 * horizontalPadding +
        std::max(titleMetrics.horizontalAdvance(content.title), captionMetrics.horizontalAdvance(content.subtitle));
    return {width, std::max(text, tileSize) + 2 * verticalPadding};
}

} // namespace SearchRow

void SearchRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The background goes first, or it would cover the tile and the text.
    paintBackground(painter, option, index);
    // Without data under the role this is a default Content: an unfilled globe with no text.
    const auto content = index.data(SearchRow::ContentRole).value<SearchRow::Content>();
    SearchRow::paint(*painter, option.rect, content, option.palette, option.state & QStyle::State_Selected);
}

QSize SearchRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return SearchRow::sizeHint(index.data(SearchRow::ContentRole).value<SearchRow::Content>());
}

} // namespace wayvista::kit
