#include "domain/share/ShareCard.h"

#include "domain/glyphs/GlyphShapes.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/share/CardGlobe.h"
#include "domain/share/CardLayout.h"
#include "domain/share/CardText.h"
#include "domain/share/EarthTexture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sitemere {

namespace {

using sharecard::cardFont;
using sharecard::drawLine;
using sharecard::textWidth;
using sharecard::Weight;

constexpr double cardWidth = 1080;

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

QColor colorOf(std::uint32_t hex) {
    return QColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff);
}

// Knuth's MMIX generator with a fixed seed, so that every card of a format
// has the same stars.
class StarRandom {
  public:
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) * 0x1.0p-53;
    }

  private:
    std::uint64_t m_state = 1592594996;
};

void drawBackground(QPainter& painter, double height) {
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, rgb(5, 8, 22));
    sky.setColorAt(0.55, rgb(11, 23, 52));
    sky.setColorAt(1, rgb(10, 16, 36));
    painter.fillRect(QRectF(0, 0, cardWidth, height), sky);
}

void drawStars(QPainter& painter, double height) {
    const auto count = static_cast<long long>(std::floor(cardWidth * height / 4200));
    StarRandom random;
    painter.setPen(Qt::NoPen);
    for (long long k = 0; k < count; ++k) {
        const double a = random.next();
        const double b = random.next();
        const double c = random.next();
        const double d = random.next();
        const double e = random.next();
        const double r = a * b * 1.6 + 0.4;
        painter.setBrush(QColor::fromRgbF(1, 1, 1, float(0.25 + 0.6 * c)));
        painter.drawEllipse(QRectF(cardWidth * d, height * e, 2 * r, 2 * r));
    }
}

void drawRoundedBar(QPainter& painter, QRectF rect, const QColor& color) {
    QPainterPath bar;
    bar.addRoundedRect(rect, 4, 4);
    painter.fillPath(bar, color);
}

void drawRow(QPainter& painter, const ShareCard::Row& row, double x, double y, double width) {
    const QColor c = colorOf(row.colorHex);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawEllipse(QRectF(x, y - 34, 44, 44));
    QPainterPath glyphPath = glyph::path(row.glyph, QRectF(x + 10, y - 24, 24, 24));
    glyphPath.setFillRule(Qt::WindingFill);
    painter.fillPath(glyphPath, rgb(11, 23, 52));

    const QString percent = CollectionProgress{row.visited, row.total}.percentText();
    const QString count = QStringLiteral("%L1 / %L2  %3").arg(row.visited).arg(row.total).arg(percent);
    const QFont countFont = cardFont(Weight::bold, 28);
    const double countWidth = textWidth(count, countFont);

    drawLine(painter, row.title, cardFont(Weight::bold, 30), rgb(248, 250, 252), {x + 60, y},
             width - 60 - countWidth - 16);
    drawLine(painter, count, countFont, c, {x + width - countWidth, y});

    drawRoundedBar(painter, QRectF(x + 60, y + 16, width - 60, 8), QColor::fromRgbF(1, 1, 1, 0.12f));
    if (row.visited >= 1) {
        const double fraction = row.total == 0 ? 0.0 : static_cast<double>(row.visited) / row.total;
        const double fill = std::max((width - 60) * fraction, 8.0);
        drawRoundedBar(painter, QRectF(x + 60, y + 16, fill, 8), c);
    }
}

QString joinedFacts(const std::vector<ShareCard::Fact>& facts) {
    QStringList parts;
    for (const ShareCard::Fact& fact : facts)
        parts << fact.value + QLatin1Char(' ') + fact.label;
    return parts.join(QStringLiteral("  \u00B7  "));
}

void drawText(QPainter& painter, const ShareCard::Input& input, const sharecard::CardLayout& layout, double height) {
    const double headlineLimit = 952;
    QFont brandFont = cardFont(Weight::bold, 24);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    // QString's upper case ignores the user's language.
    drawLine(painter, input.brand.toUpper(), brandFont, rgb(147, 197, 253), {64, 74});
    drawLine(painter, input.headline, cardFont(Weight::bold, layout.headlineSize), Qt::white, {64, 132}, headlineLimit);

    const QPointF block = layout.block;
    const QFont numberFont = cardFont(Weight::bold, layout.bigNumberSize);
    const double numberWidth = textWidth(input.bigNumber, numberFont);
    drawLine(painter, input.bigNumber, numberFont, Qt::white, block);
    const double labelSpace = layout.blockWidth - numberWidth - 18;
    drawLine(painter, input.bigLabel, cardFont(Weight::regular, 34), rgb(203, 213, 225),
             {block.x() + numberWidth + 18, block.y() - 14}, labelSpace);

    const QString facts = joinedFacts(input.facts);
    double top = block.y() + 70;
    if (!facts.isEmpty()) {
        drawLine(painter, facts, cardFont(Weight::regular, 30), rgb(147, 197, 253), {block.x(), block.y() + 54},
                 layout.blockWidth);
        top = block.y() + 120;
    }

    const double fitting = std::trunc((height - 114 - top) / layout.rowSpacing) + 1;
    const auto rows = static_cast<std::size_t>(std::clamp(fitting, 0.0, static_cast<double>(layout.mostRows)));
    for (std::size_t k = 0; k < std::min(rows, input.rows.size()); ++k)
        drawRow(painter, input.rows[k], block.x(), top + layout.rowSpacing * static_cast<double>(k), layout.blockWidth);

    drawLine(painter, input.tagline, cardFont(Weight::regular, 24), rgb(148, 163, 184), {64, height - 52},
             headlineLimit);
}

} // namespace

std::optional<QImage> ShareCard::render(const Input& input, Format format, int scale, const EarthTexture* earth) {
    const QSize points = size(format);
    // In double, so that no scale can overflow the product.
    const double pixels = double(points.width()) * points.height() * scale * scale;
    if (scale < 1 || pixels > double(maxPixels) || !sharecard::canDrawText())
        return std::nullopt;
    QImage image(points.width() * scale, points.height() * scale, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    image.setColorSpace(QColorSpace::SRgb);

    const double height = points.height();
    const sharecard::CardLayout layout = sharecard::layout(format);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    drawBackground(painter, height);
    drawStars(painter, height);
    sharecard::drawGlobe(painter, input, scale, earth, layout.globeCenter, layout.globeRadius);
    drawText(painter, input, layout, height);
    painter.end();
    return image;
}

void ShareCard::prepareForRenderingElsewhere() {
    sharecard::prepareCardFont();
}

std::optional<QByteArray> ShareCard::png(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level (a PNG's quality picks it): the default level
    // took three times as long for a file a fifth smaller, longer than
    // drawing the card. The pixels are the same either way.
    writer.setQuality(80);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace sitemere
