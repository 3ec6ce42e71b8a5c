// The glyph pin of a catalog place on a map: large, filled and glowing once visited, small and faint before.
//
//   map->setPinPainter([](QPainter& p, const MapPin& pin, QPointF at, bool selected) {
//       paintPlacePin(p, at, {glyph, tint, visited}, selected);
//   });
#pragma once

#include "domain/places/Glyph.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace wayvista {

struct PlacePinStyle {
    sitemere::Glyph glyph = sitemere::Glyph::paw;
    QColor tint;
    bool visited = false;

    // Tile side in points.
    double size() const { return visited ? 30 : 24; }
    // How far from the centre a click still picks the pin.
    double hitRadius() const { return size() / 2 + 4; }
};

// Pins are drawn from sprites made once per style and screen scale, so a map
// with hundreds of them repaints quickly.
void paintPlacePin(QPainter& painter, const QPointF& at, const PlacePinStyle& style, bool selected);

} // namespace wayvista
