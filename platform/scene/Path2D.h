#pragma once
// 2-D outline helpers for extruded shapes. Paths use y up, like the shapes
// they become; curves stay curves until the shape flattens them.
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace platform::scene::path2d {

// Appends a circular arc (angles in radians, counter-clockwise positive).
// An empty path starts at the arc's first point; otherwise a line joins the
// current point to it.
void addArc(QPainterPath& path, QPointF centre, double radius, double startAngle, double endAngle, bool clockwise);

// The outline of the stroked path: round caps and joins, miter limit 2. Its
// curves become lines that stray from them by at most `curveThreshold`
// (none: a five-hundredth of the width).
QPainterPath strokedOutline(const QPainterPath& path, double width,
                            std::optional<double> curveThreshold = std::nullopt);

// Boolean operations that keep small curves smooth (Qt flattens curves at a
// fixed tolerance, so the work is done at a larger scale).
QPainterPath united(const QPainterPath& a, const QPainterPath& b);
QPainterPath subtracted(const QPainterPath& a, const QPainterPath& b);

// The path scaled and moved so that its bounds fill `rect`.
QPainterPath scaledInto(const QPainterPath& path, const QRectF& rect);

// The outline of the text at the origin (baseline at y = 0), turned y-up.
QPainterPath textPath(const QString& text, const QFont& font);

// Closed polygons of the path, curves flattened to within `flatness`.
std::vector<std::vector<QPointF>> flatten(const QPainterPath& path, double flatness);

} // namespace platform::scene::path2d
