// Cuts a closed ring down to the part of it near a box, so that a painter
// fills and strokes only what can show.
#pragma once

#include <QPolygonF>
#include <QRectF>

namespace platform::maps {

// The ring (open: its last point joins the first) clipped to `box`, as a
// ring again. Inside the box it covers just what the ring covers, by either
// fill rule, and each step of the ring that comes into the box is kept
// whole, from the same point to the same point, so that it is drawn as
// before to the last pixel; the rest runs along the box's sides. A ring
// inside the box comes back unchanged; one that misses it comes back empty.
QPolygonF clippedRing(const QPolygonF& ring, const QRectF& box);

} // namespace platform::maps
