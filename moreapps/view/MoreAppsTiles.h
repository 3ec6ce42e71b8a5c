// The icon tiles and small symbols of the more-apps rows, drawn with QPainter.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace fellbrook::MoreAppsTiles {

// A feed tint name to its colour; every other name, "blue" included, is blue.
QColor tint(const QString& name);
// The gray of the see-all row's tile.
QColor seeAllGray();

// A 36 x 36 tile: the colour's gradient in a rounded square, and on it the
// desktop icon of that name when the icon theme has one, else a plain app
// symbol.
void paintEntryTile(QPainter& painter, const QRectF& rect, const QColor& color, const QString& symbol);
// The see-all tile: a 2 x 2 grid on gray.
void paintSeeAllTile(QPainter& painter, const QRectF& rect);
// The arrow that says a row opens elsewhere.
void paintOpensArrow(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace fellbrook::MoreAppsTiles
