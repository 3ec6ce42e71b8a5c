// Draws the circular progress ring: a faint full track with the progress arc over it from 12 o'clock.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace wayvistawidget {

// The smallest share of the circle the arc covers, so that with round caps
// an empty ring still shows a dot at the top.
inline constexpr double minimumRingFraction = 0.001;
// The track's opacity under the arc.
inline constexpr double ringTrackOpacity = 0.22;

// The share of the circle the arc covers: `fraction` held within
// minimumRingFraction...1. A NaN counts as 0, +infinity as 1.
double ringArcFraction(double fraction);

// The circle both strokes follow: the largest centred circle in `rect`, inset
// by half the line so the strokes stay inside the rectangle.
QRectF ringCircle(const QRectF& rect, double lineWidth);

// The arc from 12 o'clock, clockwise on screen, over ringArcFraction(fraction)
// of the circle. Built with arcTo on the real angle, so the minimal arc is a
// true short curve that round caps turn into a dot.
QPainterPath ringArcPath(const QRectF& rect, double fraction, double lineWidth);

// Paints the track (the full circle in `color` at ringTrackOpacity, butt
// caps) and the arc (full `color`, round caps), both `lineWidth` wide.
void paintRing(QPainter& painter, const QRectF& rect, double fraction, const QColor& color, double lineWidth);

} // namespace wayvistawidget
