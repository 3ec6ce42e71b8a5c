/*
 * Paints one badge as a single card from its own copy of the status, without child widgets. The
 * height is the sum of paddings, icon and font heights and depends on neither the text nor the
 * width, so cards side by side line up. paintEvent walks down the same blocks in the same order as
 * cardHeight adds them, so a change to one has to be made in the other. Earned and unearned cards
 * share the layout down to the foot, where one shows its date and the other a progress track with
 * a count.
 */
#include "Wayvista/screens/badges/BadgeCard.h"

#include "Wayvista/screens/badges/BadgeOrder.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"
#include "WayvistaWidget/drawing/WidgetGlyph.h"
#include "platform/access/AccessibleRole.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>

namespace wayvista {

namespace {

constexpr int spacing = 8;
constexpr int barHeight = 6;
// The glow reaches 10 px past the icon and stays within the 12 px padding, so the card's edge does
// not cut it off.
constexpr int glow = 10;

QFont titleFont() {
    return kit::font(kit::TextStyle::headline);
}
QFont detailFont() {
    return kit::font(kit::TextStyle::caption);
}
QFont footFont() {
    return kit::font(kit::TextStyle::caption2);
}

// Up to `lines` lines of `text` wrapped to `width`, the last cut with "…".
void drawWrapped(QPainter& painter, const QRect& box, const QString& text, const QFont& font, int lines) {
    // The layout only finds the line breaks; the words are drawn with the painter's own font, so
    // the caller must have set the same font there.
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    int y = box.top();
    for (int lineNumber = 0; lineNumber < lines; ++lineNumber) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's length is read, since it decides where the
        // line ends.
        line.setLineWidth(box.width());
        const QString part = text.mid(line.textStart(), line.textLength());
        // True only on the last permitted line with text still left over. That line is then given
        // all the remaining text to shorten, so it fills the width before the ellipsis; other
        // lines just lose the space at the break.
        const bool last = lineNumber == lines - 1 && line.textStart() + line.textLength() < text.size();
        const QString shown =
            last ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width()) : part.trimmed();
        painter.drawText(QRect(box.left(), y, box.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        y += metrics.height();
    }
    layout.endLayout();
}

} // namespace

BadgeCard::BadgeCard(const sitemere::BadgeStatus& status, QWidget* parent) : QWidget(parent), m_status(status) {
    // A picture of the badge to screen readers, named by what it shows.
    platform::access::setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(badges::accessibleLabel(status));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int BadgeCard::cardHeight() const {
    // Room for the bar and the count is kept on earned cards too, so both kinds are equally tall.
    // With font heights of 18, 16 and 14 the foot is 6 + 4 + 14 = 24 and the card 12 + 46 + 8 + 18
    // + 8 + 32 + 8 + 24 + 12 = 168.
    const int foot = std::max(barHeight + 4 + QFontMetrics(footFont()).height(), QFontMetrics(footFont()).height());
    return padding + iconSize + spacing + QFontMetrics(titleFont()).height() + spacing +
           2 * QFontMetrics(detailFont()).height() + spacing + foot + padding;
}

QSize BadgeCard::sizeHint() const {
    return {180, cardHeight()};
}

QSize BadgeCard::minimumSizeHint() const {
    return {120, cardHeight()};
}

// The width does not matter: the title is cut to one line and the detail to two.
int BadgeCard::heightForWidth(int) const {
    return cardHeight();
}

void BadgeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool earned = m_status.earned();
    const QColor tint = badges::tint(m_status.badge);
    const QPalette& colors = palette();

    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacity(kit::quaternaryFill(colors), earned ? 0.7 / 0.5 : 0.35 / 0.5));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
    if (hasFocus()) {
        // The keyboard's ring, as every control of the window shows it.
        painter.setPen(QPen(colors.color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn 1 px inside the edge, so the 2 px pen is not clipped; the radius shrinks by the
        // same 1 px to follow the card's corners.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 13, 13);
        // Without this the ring's pen would also outline the circles drawn next.
        painter.setPen(Qt::NoPen);
    }

    const QRect inner = rect().adjusted(padding, padding, -padding, -padding);
    const QRectF icon(inner.left(), inner.top(), iconSize, iconSize);
    if (earned) {
        QRadialGradient shine(icon.center(), iconSize / 2.0 + glow);
        shine.setColorAt(0, kit::withOpacity(tint, 0.7));
        // The middle stop falls on the icon's edge: 46 / 66 is about 0.70 of the 33 px radius. The
        // tint holds its strength up to there and fades to nothing over the last 10 px.
        shine.setColorAt(double(iconSize) / (iconSize + 2 * glow), kit::withOpacity(tint, 0.7));
        shine.setColorAt(1, kit::withOpacity(tint, 0));
        painter.setBrush(shine);
        painter.drawEllipse(icon.center(), iconSize / 2.0 + glow, iconSize / 2.0 + glow);
    }
    painter.setBrush(earned ? tint : kit::withOpacity(tint, 0.14));
    painter.drawEllipse(icon);
    if (earned) {
        painter.setPen(QPen(kit::withOpacity(Qt::white, 0.9), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::NoPen);
    }
    const QRectF glyphBox(icon.center().x() - 12, icon.center().y() - 12, 24, 24);
    wayvistawidget::paintGlyph(painter, m_status.badge.glyph, glyphBox,
                               earned ? kit::navy() : kit::withOpacity(tint, 0.7));
    if (earned)
        kit::paintSymbol(painter, kit::Symbol::checkmarkSealFill,
                         QRectF(inner.right() - 20, icon.center().y() - 10, 20, 20), tint);

    int y = inner.top() + iconSize + spacing;
    const QFontMetrics titleMetrics(titleFont());
    painter.setFont(titleFont());
    painter.setPen(colors.color(QPalette::WindowText));
    painter.drawText(QRect(inner.left(), y, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_status.badge.title, Qt::ElideRight, inner.width()));
    y += titleMetrics.height() + spacing;

    // Two lines for the detail, always, so the cards line up.
    const int detailHeight = 2 * QFontMetrics(detailFont()).height();
    painter.setFont(detailFont());
    painter.setPen(kit::secondaryText(colors));
    drawWrapped(painter, QRect(inner.left(), y, inner.width(), detailHeight), m_status.badge.detail, detailFont(), 2);
    y += detailHeight + spacing;

    const QFontMetrics footMetrics(footFont());
    painter.setFont(footFont());
    if (earned) {
        painter.setPen(tint);
        painter.drawText(QRect(inner.left(), y, inner.width(), footMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         badges::earnedText(m_status));
        return;
    }
    const QRectF track(inner.left(), y, inner.width(), barHeight);
    painter.setBrush(kit::withOpacity(tint, 0.2));
    painter.drawRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
    const double fraction = m_status.fraction();
    // The fill is at least as wide as it is high, so its round ends keep their shape: on a 156 px
    // track a fraction of 0.02 would give about 3 px and is drawn as 6. At zero only the track
    // shows.
    if (fraction > 0) {
        painter.setBrush(tint);
        painter.drawRoundedRect(
            QRectF(track.left(), track.top(), std::max(track.height(), track.width() * fraction), track.height()),
            barHeight / 2.0, barHeight / 2.0);
    }
    painter.setPen(kit::secondaryText(colors));
    painter.drawText(QRect(inner.left(), y + barHeight + 4, inner.width(), footMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(m_status.current).arg(m_status.target));
}

} // namespace wayvista
