// Draws the share card's globe: a lit sphere with the user's pins and a soft halo.
#pragma once

#include "domain/share/ShareCard.h"

#include <QPointF>

class QPainter;

namespace sitemere::sharecard {

// The Earth as a lit sphere in orthographic projection, turned so that the
// input's centre faces the viewer, with a soft halo and the input's pins on
// the near side. The painter draws in points (y downward) scaled by `scale`;
// the sphere itself is computed per device pixel.
void drawGlobe(QPainter& painter, const ShareCard::Input& input, int scale, const EarthTexture* earth, QPointF center,
               double radius);

// The sphere's pixels alone: N × N premultiplied RGBA with N = scale ·
// trunc(2·radius), transparent outside the disc. Null when it cannot be
// allocated.
QImage globeRaster(GeoPoint center, int scale, const EarthTexture* earth, double radius);

} // namespace sitemere::sharecard
