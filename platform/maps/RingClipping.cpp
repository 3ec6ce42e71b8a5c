#include "platform/maps/RingClipping.h"

#include <utility>

namespace platform::maps {

namespace {

// The box's sides, each a bound on one coordinate.
enum class Side { left, right, top, bottom };

bool within(const QPointF& point, Side side, const QRectF& box) {
    switch (side) {
    case Side::left:
        return point.x() >= box.left();
    case Side::right:
        return point.x() <= box.right();
    case Side::top:
        return point.y() >= box.top();
    default:
        return point.y() <= box.bottom();
    }
}

// Where the step from `from` to `to` crosses the side's line.
QPointF crossing(const QPointF& from, const QPointF& to, Side side, const QRectF& box) {
    if (side == Side::left || side == Side::right) {
        const double x = side == Side::left ? box.left() : box.right();
        return {x, from.y() + (x - from.x()) / (to.x() - from.x()) * (to.y() - from.y())};
    }
    const double y = side == Side::top ? box.top() : box.bottom();
    return {from.x() + (y - from.y()) / (to.y() - from.y()) * (to.x() - from.x()), y};
}

} // namespace

QPolygonF clippedRing(const QPolygonF& ring, const QRectF& box) {
    if (ring.isEmpty() || box.contains(ring.boundingRect()))
        return ring;
    // One side at a time (Sutherland and Hodgman): each step of the ring
    // keeps its end where that is within, and its crossing where it goes in
    // or out. A step that crosses is kept whole, with a spur back along it
    // from its far end to the crossing: the spur lies outside, covers nothing
    // and leaves the step as it was.
    QPolygonF kept = ring;
    QPolygonF next;
    for (const Side side : {Side::left, Side::right, Side::top, Side::bottom}) {
        if (kept.isEmpty())
            break;
        next.clear();
        next.reserve(kept.size() + 8);
        QPointF previous = kept.constLast();
        bool previousWithin = within(previous, side, box);
        for (const QPointF& point : std::as_const(kept)) {
            const bool pointWithin = within(point, side, box);
            if (pointWithin && !previousWithin) {
                next.append(crossing(previous, point, side, box));
                next.append(previous);
                next.append(point);
            } else if (pointWithin) {
                next.append(point);
            } else if (previousWithin) {
                next.append(point);
                next.append(crossing(previous, point, side, box));
            }
            previous = point;
            previousWithin = pointWithin;
        }
        kept.swap(next);
    }
    return kept;
}

} // namespace platform::maps
