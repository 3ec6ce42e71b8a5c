// Draws one of the twelve glyphs fitted to a rectangle: every glyph icon of the widget and the application.
#pragma once

#include "domain/places/Glyph.h"

#include <QBrush>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace wayvistawidget {

// The glyph's outline fitted to `rect`: its width and height scale
// separately, so give a square for an undistorted glyph.
QPainterPath glyphPath(sitemere::Glyph glyph, const QRectF& rect);

// Fills the glyph in `rect` with `brush`: antialiased, non-zero winding, no
// outline. The painter's state is left as it was.
void paintGlyph(QPainter& painter, sitemere::Glyph glyph, const QRectF& rect, const QBrush& brush);

} // namespace wayvistawidget
