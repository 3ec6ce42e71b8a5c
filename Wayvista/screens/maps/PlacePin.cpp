#include "Wayvista/screens/maps/PlacePin.h"

#include "domain/glyphs/GlyphShapes.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace wayvista {

namespace {

const QColor navy(11, 23, 52);
// Room around the tile for the glow and the selection ring.
constexpr double spriteMargin = 10;

struct SpriteKey {
    int glyph;
    QRgb tint;
    bool visited;
    bool selected;
    int scaleTenths;
    bool operator==(const SpriteKey&) const = default;
};

size_t qHash(const SpriteKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.glyph, key.tint, key.visited, key.selected, key.scaleTenths);
}

void paintGlow(QPainter& painter, const QPointF& centre, double radius, const QColor& color, double spread) {
    QRadialGradient glow(centre, radius + spread);
    QColor inner = color;
    QColor outer = color;
    outer.setAlphaF(0);
    glow.setColorAt(radius / (radius + spread), inner);
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius + spread, radius + spread);
}

QImage makeSprite(const PlacePinStyle& style, bool selected, double scale) {
    const double size = style.size();
    const double side = size + 2 * spriteMargin;
    QImage sprite(int(std::ceil(side * scale)), int(std::ceil(side * scale)), QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(scale);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2, side / 2);
    const double radius = size / 2;

    // Shadow: the tint's glow once visited, a small dark one before.
    if (style.visited)
        paintGlow(painter, centre, radius, style.tint, 8);
    else
        paintGlow(painter, centre, radius, QColor(0, 0, 0, 128), 2);

    // The tile: a disc and the glyph at 58 % of its side.
    QColor disc = style.tint;
    if (!style.visited)
        disc.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    if (!style.visited) {
        // The faint tile needs a dark base to read over land.
        painter.setBrush(QColor(15, 23, 42, 200));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
    const double glyphSide = size * 0.58;
    QPainterPath glyph = sitemere::glyph::path(
        style.glyph, QRectF(centre.x() - glyphSide / 2, centre.y() - glyphSide / 2, glyphSide, glyphSide));
    glyph.setFillRule(Qt::WindingFill);
    painter.setBrush(style.visited ? navy : style.tint);
    painter.drawPath(glyph);

    // The white ring over the tile.
    QColor ring(255, 255, 255);
    ring.setAlphaF(style.visited ? 0.95f : 0.6f);
    painter.setPen(QPen(ring, style.visited ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);

    if (selected) {
        painter.setPen(QPen(QColor(255, 255, 255), 2.5));
        painter.drawEllipse(centre, radius + 5, radius + 5);
    }
    painter.end();
    // A picture painted on keeps its painter's working buffers for as long
    // as it lasts; the sprites last to the end, so each is kept as a copy
    // without them.
    return sprite.copy();
}

} // namespace

void paintPlacePin(QPainter& painter, const QPointF& at, const PlacePinStyle& style, bool selected) {
    static QHash<SpriteKey, QImage> sprites;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const SpriteKey key{int(style.glyph), style.tint.rgba(), style.visited, selected, int(std::lround(scale * 10))};
    auto found = sprites.constFind(key);
    if (found == sprites.constEnd())
        found = sprites.insert(key, makeSprite(style, selected, scale));
    const double side = style.size() + 2 * spriteMargin;
    painter.drawImage(QPointF(at.x() - side / 2, at.y() - side / 2), *found);
}

} // namespace wayvista
