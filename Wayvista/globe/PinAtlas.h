#pragma once
// The one image every place pin takes its icon from: a row per pin colour
// group, four cells per row (single, single visited, cluster, cluster with a
// visited member).
#include <QImage>
#include <vector>

#include "Wayvista/globe/GlobeMesh.h"
#include "domain/places/CollectionID.h"

namespace wayvista {

namespace PinAtlas {

inline constexpr int cellSize = 128;
inline constexpr int columns = 4;

// The six sports in their order, then zoos, aquariums, US national parks and
// world national parks; row 0 is at the top of the image.
const std::vector<sitemere::CollectionID>& rows();
// The row of a collection; a league uses its sport's row, anything without a
// row (all stadiums) row 0.
int row(const sitemere::CollectionID& collection);
// The cell inset by half a texel on every side. Out-of-range rows and
// columns are clamped to the atlas.
TextureRect rect(int row, int column);

// The part of a cell's edge, about its centre, that holds the drawing of
// its column in every row, with room for a texture filter to reach into the
// clear rest from the smaller levels a pin is drawn from (up to the eighth
// size: a pin lies flat enough to need a smaller one only near the globe's
// outline). At most 1.
double drawnFraction(int column);

// 512 × 128·rows pixels, premultiplied RGBA; drawn once on first use.
const QImage& image();
QImage makeImage();

} // namespace PinAtlas
} // namespace wayvista
