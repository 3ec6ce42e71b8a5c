// Paints the parts of a map under its pins: sea, texture, outlines, labels,
// and the scale bar over them.
#pragma once

#include "platform/maps/MapLayers.h"
#include "platform/maps/MapProjection.h"

#include <QColor>
#include <QPainter>

#include <vector>

namespace platform::maps {

enum class ScaleUnit { kilometres, miles };

namespace painting {

// The colour shown where there is no texture.
QColor seaColor();

// Everything under the pins, for the whole view. `layers` may be null while
// they load. No name is written inside `keepClear` (where the pins stand).
void paintBase(QPainter& painter, const MapProjection& projection, const QSizeF& size, const MapLayers* layers,
               const std::vector<QRectF>& keepClear = {});

// The length the scale bar stands for: 1, 2 or 5 times a power of ten, in the
// unit, as long as fits in `maximumPixels`; its label; and its length in pixels.
struct ScaleBar {
    double pixels = 0;
    QString label;
};
ScaleBar scaleBar(double metresPerPixel, double maximumPixels, ScaleUnit unit);

// A pin's name and the box it is written in, under the pin.
struct PinTitle {
    QString text;
    QRectF box;
};
QFont pinTitleFont(QFont base);
void paintPinTitles(QPainter& painter, const std::vector<PinTitle>& titles);

// A word over a map whose pictures are still being read.
void paintLoading(QPainter& painter, const QRectF& area);

// The scale bar with its left end at `origin` (the bar's baseline).
void paintScaleBar(QPainter& painter, const ScaleBar& bar, const QPointF& origin);

} // namespace painting

} // namespace platform::maps
