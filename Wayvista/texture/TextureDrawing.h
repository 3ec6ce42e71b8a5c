#pragma once
// Small drawing steps shared by the globe's generated textures. Canvases are
// transparent, antialiased and finished as premultiplied RGBA (sRGB, 8 bits
// per component), the layout the renderer uploads as it is.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <utility>
#include <vector>

#include "domain/places/Glyph.h"

namespace wayvista::texture {

// A transparent canvas; null when the pixels cannot be allocated.
QImage canvas(int width, int height);
// The canvas in the texture layout (a null image stays null).
QImage finished(const QImage& canvas);

QColor srgb(double red, double green, double blue, double alpha = 1.0);
QColor hexColor(std::uint32_t rgb, double alpha = 1.0);

void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& color);
void strokeRing(QPainter& painter, QPointF centre, double diameter, double lineWidth, const QColor& color);
// The glyph in the square of side `side` around the centre, non-zero rule.
void fillGlyph(QPainter& painter, sitemere::Glyph glyph, QPointF centre, double side, const QColor& color);

// A radial gradient from radius r0 to r1 around the centre, painted only
// between the two circles (no extension on either side). Stops are
// (location in 0..1, colour).
void radialGradient(QPainter& painter, QPointF centre, double r0, double r1,
                    const std::vector<std::pair<double, QColor>>& stops);

} // namespace wayvista::texture
