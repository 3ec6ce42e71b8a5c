#include "WayvistaWidget/drawing/WidgetGlyph.h"

#include "domain/glyphs/GlyphShapes.h"

#include <QPainter>

namespace wayvistawidget {

QPainterPath glyphPath(sitemere::Glyph glyph, const QRectF& rect) {
    QPainterPath path = sitemere::glyph::path(glyph, rect);
    path.setFillRule(Qt::WindingFill);
    return path;
}

void paintGlyph(QPainter& painter, sitemere::Glyph glyph, const QRectF& rect, const QBrush& brush) {
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(glyphPath(glyph, rect));
    painter.restore();
}

} // namespace wayvistawidget
