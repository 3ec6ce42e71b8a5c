/*
 * Draws a disc with a glyph centred in it. The static paint does the drawing for any painter and
 * rectangle, and the widget's own paintEvent runs the same function through m_painting, so a tile
 * in a delegate and a tile widget look alike.
 */
#include "Wayvista/screens/kit/GlyphTile.h"

#include "Wayvista/screens/kit/Colors.h"
#include "WayvistaWidget/drawing/WidgetGlyph.h"

#include <QPainter>
#include <algorithm>

namespace wayvista::kit {

GlyphTile::GlyphTile(sitemere::Glyph glyph, const QColor& color, int size, bool filled, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_color(color), m_size(size), m_filled(filled) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphTile::setGlyph(sitemere::Glyph glyph) {
    m_glyph = glyph;
    update();
}

void GlyphTile::setColor(const QColor& color) {
    m_color = color;
    update();
}

void GlyphTile::setFilled(bool filled) {
    m_filled = filled;
    update();
}

void GlyphTile::setTileSize(int size) {
    m_size = size;
    setFixedSize(size, size);
}

void GlyphTile::paint(QPainter& painter, const QRectF& rect, sitemere::Glyph glyph, const QColor& color, bool filled) {
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // A rectangle of 40 by 24 gives a 24 square that starts 8 from the left.
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Callers pass in their own painter, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(filled ? color : withOpacity(color, 0.18));
    painter.drawEllipse(square);
    const double glyphSide = side * 0.58;
    const QRectF glyphRect(square.center().x() - glyphSide / 2, square.center().y() - glyphSide / 2, glyphSide,
                           glyphSide);
    wayvistawidget::paintGlyph(painter, glyph, glyphRect, filled ? navy() : color);
    painter.restore();
}

void GlyphTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The key names the glyph, colour and fill that the lambda draws with.
    m_painting.paint(painter, *this, {m_glyph, m_color, m_filled},
                     [this](QPainter& tile) { paint(tile, QRectF(rect()), m_glyph, m_color, m_filled); });
}

} // namespace wayvista::kit
