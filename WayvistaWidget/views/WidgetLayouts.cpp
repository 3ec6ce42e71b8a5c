/*
 * Turns a snapshot into a flat list of draw items with finished positions, and paints such a list.
 * The layout functions do all the measuring and eliding, so paintItems only walks the list in
 * order, and later items land on top of earlier ones. ProgressWidgetView holds the snapshot and
 * the unreadable flag, and works its items out afresh on each paint. Its setters therefore only
 * change that state and ask for a repaint.
 */
#include "WayvistaWidget/views/WidgetLayouts.h"

#include "WayvistaWidget/drawing/WidgetGlyph.h"
#include "WayvistaWidget/drawing/WidgetRing.h"
#include "WayvistaWidget/views/WidgetTexts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace wayvistawidget {

namespace {

constexpr double padding = 14;
constexpr int captionPixels = 12;
constexpr int caption2Pixels = 10;
const QColor primary(255, 255, 255);
// White at 60 percent (153 of 255), so the card's gradient tints the lesser texts.
const QColor secondary(255, 255, 255, 153);

// Pixel sizes, not points, keep the text in proportion to the pixel offsets of the layouts
// whatever the screen's resolution.
QFont sized(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A text on one line at (x, baseline), cut with "…" to `width`.
DrawItem text(const QString& value, const QFont& font, const QColor& color, double x, double top, double width) {
    const QFontMetricsF metrics(font);
    DrawItem item;
    item.kind = DrawItem::Kind::text;
    // Callers pass what is left of a line, which can be negative; it counts as zero here and in
    // the rectangle.
    item.text = metrics.elidedText(value, Qt::ElideRight, std::max(0.0, width));
    item.font = font;
    item.color = color;
    // The rectangle begins at `top` and is one font height tall, which fits the top alignment
    // paintItems draws with. Callers may read its height to place the next line.
    item.rect = QRectF(x, top, std::max(0.0, width), metrics.height());
    return item;
}

// The large count in the locale's digits, without a group separator, which
// would cut four digits in the width they take alone.
QString bigCount(qint64 count) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(count);
}

double textWidth(const QString& value, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(value);
}

} // namespace

// Works downwards from the top with `y` for the count and the first row; further rows are not
// shown. The last line is placed from the bottom edge instead, so it stays put whether or not
// there is a row.
std::vector<DrawItem> smallLayout(const sitemere::WidgetSnapshot& snapshot, QSizeF size) {
    std::vector<DrawItem> items;
    const double width = size.width() - 2 * padding;
    double y = padding;

    // The count and its word share a baseline.
    const QFont number = sized(34, QFont::Bold);
    const QString count = bigCount(snapshot.placesVisited);
    const QFontMetricsF numberMetrics(number);
    items.push_back(text(count, number, primary, padding, y, width));
    const QFont caption = sized(captionPixels);
    // Capped at the line's width, so a count that had to be elided does not push the word's start
    // further right than the cut text reaches.
    const double countWidth = std::min(width, textWidth(count, number));
    // The number's baseline is its top plus its ascent; taking off the caption's ascent gives the
    // word's top. With ascents of 32 and 11 the word starts 21 below the number's top.
    const double wordTop = y + numberMetrics.ascent() - QFontMetricsF(caption).ascent();
    items.push_back(text(placesWord(snapshot.placesVisited), caption, secondary, padding + countWidth + 6, wordTop,
                         width - countWidth - 6));
    y += numberMetrics.height() + 6;

    if (!snapshot.rows.empty()) {
        const auto& row = snapshot.rows.front();
        const QColor color = rowColor(row.colorHex);
        const QRectF ring(padding, y, 42, 42);
        DrawItem ringItem;
        ringItem.kind = DrawItem::Kind::ring;
        ringItem.rect = ring;
        ringItem.color = color;
        ringItem.value = rowFraction(row);
        items.push_back(ringItem);
        DrawItem glyph;
        glyph.kind = DrawItem::Kind::glyph;
        // Centred in the ring: a 16 pixel glyph in a 42 pixel ring leaves 13 on each side.
        glyph.rect = QRectF(ring.center() - QPointF(8, 8), QSizeF(16, 16));
        glyph.color = color;
        glyph.glyph = row.glyph;
        items.push_back(glyph);
        const double textX = ring.right() + 8;
        const QFont title = sized(captionPixels, QFont::DemiBold);
        const QFont caption2 = sized(caption2Pixels);
        // The two lines and the 1 pixel between them are centred as one block on the ring's
        // middle.
        const double block = QFontMetricsF(title).height() + 1 + QFontMetricsF(caption2).height();
        const double top = ring.center().y() - block / 2;
        // `padding + width` is the right edge of the content, so the text gets what lies between
        // the ring and that edge. In a frame 200 wide, textX is 64 and the title has 186 - 64 =
        // 122.
        items.push_back(text(row.title, title, primary, textX, top, padding + width - textX));
        items.push_back(text(visitedOfTotal(row), caption2, secondary, textX, top + QFontMetricsF(title).height() + 1,
                             padding + width - textX));
    }

    const QFont caption2 = sized(caption2Pixels);
    const double bottom = size.height() - padding - QFontMetricsF(caption2).height();
    items.push_back(text(countriesAndContinents(snapshot.countries, snapshot.continents), caption2, secondary, padding,
                         bottom, width));
    return items;
}

// Two columns: the count and the countries in a fixed 120 on the left, up to four rows with bars
// on the right. The bottom lines are placed before the rows because they settle how much height
// the rows may be centred in.
std::vector<DrawItem> mediumLayout(const sitemere::WidgetSnapshot& snapshot, QSizeF size) {
    std::vector<DrawItem> items;
    const double left = padding;
    const double leftWidth = 120;
    const QFont number = sized(38, QFont::Bold);
    const QFont caption = sized(captionPixels);
    const QFont caption2 = sized(caption2Pixels);

    double y = padding;
    items.push_back(text(bigCount(snapshot.placesVisited), number, primary, left, y, leftWidth));
    y += QFontMetricsF(number).height() + 2;
    items.push_back(text(QStringLiteral("places visited"), caption, secondary, left, y, leftWidth));

    // The lower lines sit at the bottom: the latest place across the whole
    // width, under both columns, as place names are long; the countries at
    // the foot of the left column.
    const double lineHeight = QFontMetricsF(caption2).height();
    double bottom = size.height() - padding;
    double rowsBottom = size.height();
    // With a height of 160 and lines of 12, the latest place starts at 134, the rows must end by
    // 130 and the countries start at 120. Without a latest place the rows have all 160 and the
    // countries start at 134.
    if (snapshot.latestPlace) {
        bottom -= lineHeight;
        items.push_back(
            text(latestLine(snapshot.latestPlace), caption2, secondary, left, bottom, size.width() - 2 * padding));
        rowsBottom = bottom - 4;
        bottom -= 2;
    }
    items.push_back(text(countriesLine(snapshot.countries), caption2, secondary, left, bottom - lineHeight, leftWidth));

    const double right = left + leftWidth + 14;
    // What remains after the left column, the gap and the right padding: a frame 340 wide starts
    // this column at 148 and gives it 178.
    const double rightWidth = size.width() - padding - right;
    const QFont title = sized(caption2Pixels, QFont::DemiBold);
    const size_t shown = std::min<size_t>(4, snapshot.rows.size());
    // One text line, a gap of 3 and a bar of 4. The same steps are repeated when barTop is set, so
    // a change here must be made there too.
    const double entryHeight = lineHeight + 3 + 4;
    // Gaps of 7 lie only between entries: four entries with lines of 12 take 4 x 19 + 3 x 7 = 97.
    // The check for zero matters because `shown` is unsigned and 0 - 1 would wrap to a huge
    // number.
    const double total = double(shown) * entryHeight + double(shown > 0 ? shown - 1 : 0) * 7;
    // Centred in the height the latest place leaves them.
    y = (rowsBottom - total) / 2;
    for (size_t index = 0; index < shown; ++index) {
        const auto& row = snapshot.rows[index];
        const QColor color = rowColor(row.colorHex);
        DrawItem glyph;
        glyph.kind = DrawItem::Kind::glyph;
        glyph.rect = QRectF(right, y + (lineHeight - 11) / 2, 11, 11);
        glyph.color = color;
        glyph.glyph = row.glyph;
        items.push_back(glyph);
        const QString counts = visitedSlashTotal(row);
        // Measured before the title is placed, since the counts keep their full width and the
        // title is cut to the rest. In a column of 178 with counts 30 wide, the title gets 125.
        const double countsWidth = textWidth(counts, caption2);
        const double titleX = right + 11 + 5;
        items.push_back(text(row.title, title, primary, titleX, y, rightWidth - 11 - 5 - countsWidth - 2 - 5));
        DrawItem countItem = text(counts, caption2, secondary, right + rightWidth - countsWidth, y, countsWidth);
        // The rectangle is exactly as wide as the text, where rounding could make text() elide it,
        // so the whole string is put back.
        countItem.text = counts;
        items.push_back(countItem);

        const double barTop = y + lineHeight + 3;
        // The track goes into the list before the bar, so that the bar is painted over it.
        DrawItem track;
        track.kind = DrawItem::Kind::barTrack;
        track.rect = QRectF(right, barTop, rightWidth, 4);
        track.color = QColor(255, 255, 255, 31);
        items.push_back(track);
        DrawItem bar;
        bar.kind = DrawItem::Kind::bar;
        bar.rect = QRectF(right, barTop, barWidth(rightWidth, rowFraction(row)), 4);
        bar.color = color;
        items.push_back(bar);
        y += entryHeight + 7;
    }
    return items;
}

void paintItems(QPainter& painter, const std::vector<DrawItem>& items) {
    // Saved and restored so that the hints, font and pen set here do not leak into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawItem& item : items) {
        switch (item.kind) {
        case DrawItem::Kind::text:
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
            break;
        case DrawItem::Kind::ring:
            paintRing(painter, item.rect, item.value, item.color, 6);
            break;
        case DrawItem::Kind::glyph:
            paintGlyph(painter, item.glyph, item.rect, item.color);
            break;
        case DrawItem::Kind::barTrack:
        // Track and bar differ only in width and colour. The radius is half the height, so a bar
        // at its least width of 4 becomes a dot.
        case DrawItem::Kind::bar: {
            QPainterPath capsule;
            capsule.addRoundedRect(item.rect, item.rect.height() / 2, item.rect.height() / 2);
            painter.fillPath(capsule, item.color);
            break;
        }
        }
    }
    painter.restore();
}

std::vector<DrawItem> unreadableLayout(Family family, QSizeF size) {
    const QFont title = sized(15, QFont::DemiBold);
    const QFont caption = sized(captionPixels);
    const double width = size.width() - 2 * padding;
    // The small family is too narrow for either sentence on one line.
    const bool small = family == Family::small;
    const QStringList titleLines = small ? QStringList{QStringLiteral("Couldn't read"), QStringLiteral("your progress")}
                                         : QStringList{QStringLiteral("Couldn't read your progress")};
    const QStringList captionLines = small
                                         ? QStringList{QStringLiteral("The saved copy"), QStringLiteral("is damaged.")}
                                         : QStringList{QStringLiteral("The copy saved for this widget is damaged.")};
    std::vector<DrawItem> items;
    double y = padding;
    for (const QString& line : titleLines) {
        items.push_back(text(line, title, primary, padding, y, width));
        // Steps by the height of the item just added, so the title and caption fonts each set
        // their own line spacing.
        y += items.back().rect.height();
    }
    y += 6;
    for (const QString& line : captionLines) {
        items.push_back(text(line, caption, secondary, padding, y, width));
        y += items.back().rect.height();
    }
    return items;
}

ProgressWidgetView::ProgressWidgetView(Family family, sitemere::WidgetSnapshot snapshot, QWidget* parent)
    : QWidget(parent), m_family(family), m_snapshot(std::move(snapshot)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // items() lays out for size(), so the size is fixed here already and the items are right
    // before the widget is first shown.
    setFixedSize(familySize(family));
    setAccessibleName(QStringLiteral("Your progress"));
}

void ProgressWidgetView::setSnapshot(const sitemere::WidgetSnapshot& snapshot) {
    // An equal snapshot still has to go through while the unreadable message is up, or the message
    // would stay.
    if (snapshot == m_snapshot && !m_unreadable)
        return;
    m_snapshot = snapshot;
    m_unreadable = false;
    update();
}

void ProgressWidgetView::showUnreadable() {
    if (m_unreadable)
        return;
    // m_snapshot is kept, so snapshot() still returns the last one while the message shows.
    m_unreadable = true;
    update();
}

std::vector<DrawItem> ProgressWidgetView::items() const {
    if (m_unreadable)
        return unreadableLayout(m_family, size());
    return m_family == Family::small ? smallLayout(m_snapshot, size()) : mediumLayout(m_snapshot, size());
}

void ProgressWidgetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor::fromRgbF(0.03f, 0.05f, 0.13f));
    background.setColorAt(1, QColor::fromRgbF(0.05f, 0.11f, 0.24f));
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(card, background);
    // Set after the card is filled, so that no item paints outside its rounded corners.
    painter.setClipPath(card);
    paintItems(painter, items());
}

} // namespace wayvistawidget
