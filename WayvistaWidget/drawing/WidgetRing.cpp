#include "WayvistaWidget/drawing/WidgetRing.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace wayvistawidget {

double ringArcFraction(double fraction) {
    if (std::isnan(fraction))
        fraction = 0;
    return std::max(std::min(fraction, 1.0), minimumRingFraction);
}

QRectF ringCircle(const QRectF& rect, double lineWidth) {
    const QRectF normal = rect.normalized();
    const double side = std::min(normal.width(), normal.height());
    const double inset = std::clamp(lineWidth / 2, 0.0, side / 2);
    const double diameter = side - 2 * inset;
    return QRectF(normal.center().x() - diameter / 2, normal.center().y() - diameter / 2, diameter, diameter);
}

QPainterPath ringArcPath(const QRectF& rect, double fraction, double lineWidth) {
    const QRectF circle = ringCircle(rect, lineWidth);
    const double share = ringArcFraction(fraction);
    QPainterPath path;
    // Qt's angles run counter-clockwise from 3 o'clock: start at 90° (the top)
    // and sweep negative to run clockwise on screen.
    path.arcMoveTo(circle, 90);
    path.arcTo(circle, 90, -360.0 * share);
    return path;
}

void paintRing(QPainter& painter, const QRectF& rect, double fraction, const QColor& color, double lineWidth) {
    if (rect.isEmpty() || !(lineWidth > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);

    QColor track = color;
    track.setAlphaF(float(color.alphaF() * ringTrackOpacity));
    QPen trackPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(trackPen);
    painter.drawEllipse(ringCircle(rect, lineWidth));

    QPen arcPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arcPen);
    painter.drawPath(ringArcPath(rect, fraction, lineWidth));
    painter.restore();
}

} // namespace wayvistawidget
