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
// The colour of lakes, and of their shores.
QColor waterColor();
QColor shoreColor();

// Everything under the names and the pins, for the whole view: sea,
// texture, state lines, lakes with their shores and country borders, in that
// order, so that lakes hide the state lines drawn across them. `layers` may
// be null while they load.
void paintBase(QPainter& painter, const MapProjection& projection, const QSizeF& size, const MapLayers* layers);

// A name of the layers as it is written: the dot at its place, where its
// text starts and the box that the two take.
struct PlacedLabel {
    QString name;
    QPointF dot;
    QPointF baseline;
    QRectF box;
};

QFont labelFont(QFont base);

// Finds room for the names of the layers in view, most important first, each
// where it covers nothing already taken, and takes that room. The leading
// names are placed first and may stand off their dot where pins hide it, so
// that a big city is named however many pins stand on it; the rest only
// beside their dots.
class LabelPlacer {
  public:
    LabelPlacer(const MapProjection& projection, const QSizeF& size, const MapLayers& layers, const QFont& font);

    // The most important name within `kilometres` of a point (a place's own
    // town), standing off its dot where needed.
    void placeNear(const Coordinate& point, double kilometres, std::vector<QRectF>& taken);
    // The next `count` names in view, or fewer where none fits.
    void placeLeading(std::vector<QRectF>& taken, int count);
    // The rest, up to the most a map shows.
    void placeRest(std::vector<QRectF>& taken);

    const std::vector<PlacedLabel>& placed() const { return m_placed; }

  private:
    bool place(const MapLabel& label, std::vector<QRectF>& taken, bool mayStandOff);

    MapProjection m_projection;
    QRectF m_view;
    QFont m_font;
    std::vector<MapLabel> m_candidates; // names in view, most important first
    std::vector<bool> m_tried;          // per candidate
    std::size_t m_next = 0;             // the first candidate not yet tried in order
    std::vector<PlacedLabel> m_placed;
};

void paintLabels(QPainter& painter, const std::vector<PlacedLabel>& labels);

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

// A cluster of `count` pins: a disc of `radius` points with the count in it.
void paintCluster(QPainter& painter, const QPointF& at, double radius, size_t count);

// A word across the foot of a map whose pictures are still being read.
void paintLoading(QPainter& painter, const QRectF& area);

// The scale bar with its left end at `origin` (the bar's baseline).
void paintScaleBar(QPainter& painter, const ScaleBar& bar, const QPointF& origin);
// The box paintScaleBar fills, with the painter's font `base`.
QRectF scaleBarBox(const ScaleBar& bar, const QPointF& origin, QFont base);

} // namespace painting

} // namespace platform::maps
