// The outline of each glyph as a painter path in the unit square.
#pragma once

#include "domain/places/Glyph.h"

#include <QPainterPath>
#include <QRectF>

namespace sitemere::glyph {

// The glyph's filled outline in the unit square, y growing downward (so the
// mountain's peaks point up on screen). Fill it with the non-zero rule; no
// stroking is needed. The twelve outlines are built once per process on
// first use; both functions may be called from any thread.
QPainterPath unitPath(Glyph glyph);

// The outline fitted to a rectangle: unit (x, y) maps to
// (left + x·width, top + y·height) of the normalised rectangle. The glyph is
// stretched to the rectangle; pass a square for an undistorted icon.
QPainterPath path(Glyph glyph, const QRectF& rect);

} // namespace sitemere::glyph
