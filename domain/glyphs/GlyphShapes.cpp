/*
 * Draws the twelve glyph outlines by uniting and subtracting simple shapes, and hands out copies
 * of the results. The shape helpers take unit-square coordinates and return paths already enlarged
 * to designSize, so everything between them and cache() works in design units. Each boolean step
 * goes through windingOutline, which makes its result fit for the non-zero rule and for the next
 * step. The first request builds every glyph under a once flag and shrinks it back to the unit
 * square; unitPath then copies from that shared array, and path stretches the copy to a rectangle.
 */
#include "domain/glyphs/GlyphShapes.h"

#include <QLineF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <array>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <numbers>
#include <vector>

namespace sitemere::glyph {

namespace {

// Qt's boolean operations flatten curves to a fixed tolerance in path
// units, so the outlines are built on a square this many units wide and
// shrunk to the unit square at the end; curves then stay smooth at any
// drawing size.
constexpr double designSize = 1000;

// Every shape is built and combined with the non-zero winding rule.
QPainterPath winding(QPainterPath p) {
    p.setFillRule(Qt::WindingFill);
    return p;
}

// Apply this once per outline: a second pass would scale by 1000 again, and a path left in unit
// terms would be a speck beside the others.
QPainterPath enlarged(const QPainterPath& unit) {
    return winding(QTransform::fromScale(designSize, designSize).map(unit));
}

QPainterPath ellipse(double x, double y, double w, double h) {
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return enlarged(p);
}

QPainterPath rectangle(double x, double y, double w, double h) {
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    return enlarged(p);
}

// The corner radius is in unit-square terms too, since the scaling comes after the corners are
// made: 0.03 ends up as 30 design units.
QPainterPath roundedRectangle(double x, double y, double w, double h, double corner) {
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), corner, corner);
    return enlarged(p);
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return enlarged(p);
}

// Left open, unlike polygon(), so that stroke() puts a cap on either end instead of joining the
// last point to the first.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    return enlarged(p);
}

// An arc from a1 to a2 degrees with the angle increasing, where angles turn
// from +x towards +y. With y growing downward that is clockwise on screen,
// while Qt's positive angles turn counter-clockwise on screen: hence the
// negated angles.
QPainterPath arc(double cx, double cy, double r, double a1, double a2) {
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath p;
    // arcTo draws a line from the current position to the start of the arc. Moving there first
    // keeps a stray line from (0, 0) out of the path. For -52 to 52 degrees, Qt is given a start
    // of 52 and a sweep of -104.
    p.arcMoveTo(box, -a1);
    p.arcTo(box, -a1, -(a2 - a1));
    return enlarged(p);
}

// The line comes enlarged; the width is in unit-square terms.
QPainterPath stroke(const QPainterPath& line, double width, Qt::PenCapStyle cap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width * designSize);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(4);
    return winding(stroker.createStroke(line));
}

// Splits a path at its move-to elements, one result for each outline. The first element must be a
// move-to, because the other cases append to result.back().
std::vector<QPainterPath> subpaths(const QPainterPath& path) {
    std::vector<QPainterPath> result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            result.emplace_back().moveTo(e);
            break;
        case QPainterPath::LineToElement:
            result.back().lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            // A cubic curve takes three elements: this one holds the first control point, the next
            // two the second control point and the end. Skipping two here, plus the loop's own
            // step, lands on the element after the curve.
            result.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return result;
}

// Qt's boolean operations return outlines meant for the odd-even rule, with
// holes turned the same way as their surroundings. Turning every outline so
// that the filled side lies to the same side of each of its edges makes the
// non-zero rule fill exactly the same area.
QPainterPath windingOutline(const QPainterPath& oddEven) {
    const std::vector<QPainterPath> parts = subpaths(oddEven);
    std::vector<QPolygonF> polygons;
    for (const QPainterPath& part : parts)
        polygons.push_back(part.toFillPolygon());
    // A point is filled when an odd number of outlines contain it: inside a ball but outside its
    // holes the count is 1, inside a hole it is 2.
    const auto filled = [&](const QPointF& point) {
        int inside = 0;
        for (const QPolygonF& polygon : polygons)
            inside += polygon.containsPoint(point, Qt::OddEvenFill) ? 1 : 0;
        return inside % 2 == 1;
    };

    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QPolygonF& polygon = polygons[i];
        QLineF longest;
        // The probe point is taken beside the middle of the longest edge, as far from the corners
        // as this outline allows, so that a tiny sideways step stays clear of other edges.
        for (qsizetype k = 0; k + 1 < polygon.size(); ++k) {
            const QLineF edge(polygon[k], polygon[k + 1]);
            if (edge.length() > longest.length())
                longest = edge;
        }
        // An outline without any edge of positive length encloses nothing and would cause a
        // division by zero below, so it is dropped.
        if (longest.length() <= 0)
            continue;
        const QPointF along = (longest.p2() - longest.p1()) / longest.length();
        // Steps 0.01 design units to the side of the edge. For an edge running along +x the step
        // goes to +y, which is the right-hand side on screen. If that side is empty the outline is
        // reversed, so outer edges run clockwise and holes counter-clockwise, and their windings
        // cancel to 0 inside a hole.
        const QPointF probe = longest.center() + 0.01 * QPointF(-along.y(), along.x());
        result.addPath(filled(probe) ? parts[i] : parts[i].toReversed());
    }
    return result;
}

// The first shape, with each following one added in turn.
QPainterPath unite(std::initializer_list<QPainterPath> shapes) {
    // The list must not be empty, as its first shape is read unchecked. A single shape is returned
    // as it came, without a pass through windingOutline.
    auto it = shapes.begin();
    QPainterPath result = *it;
    for (++it; it != shapes.end(); ++it)
        result = windingOutline(result.united(*it));
    return result;
}

QPainterPath subtract(const QPainterPath& from, const QPainterPath& hole) {
    return windingOutline(from.subtracted(hole));
}

QPainterPath paw() {
    return unite({ellipse(0.27, 0.48, 0.46, 0.38), ellipse(0.08, 0.30, 0.17, 0.22), ellipse(0.27, 0.12, 0.17, 0.24),
                  ellipse(0.56, 0.12, 0.17, 0.24), ellipse(0.75, 0.30, 0.17, 0.22)});
}

QPainterPath fish() {
    // The tail's point at x = 0.62 lies inside the ellipse, which reaches 0.72, so the two fuse
    // into one outline before the eye is cut.
    const QPainterPath body =
        unite({ellipse(0.06, 0.26, 0.66, 0.48), polygon({{0.62, 0.50}, {0.95, 0.24}, {0.88, 0.50}, {0.95, 0.76}})});
    return subtract(body, ellipse(0.185, 0.385, 0.11, 0.11));
}

QPainterPath mountain() {
    const QPainterPath peaks = unite(
        {polygon({{0.03, 0.86}, {0.40, 0.18}, {0.77, 0.86}}), polygon({{0.42, 0.86}, {0.68, 0.40}, {0.97, 0.86}})});
    // The band stops just inside the slopes, at x = 0.31 where the left slope is at about 0.302,
    // so a thin edge still joins the tip to the rest of the peak.
    const QPainterPath snowLine =
        polygon({{0.31, 0.36}, {0.40, 0.42}, {0.49, 0.36}, {0.53, 0.43}, {0.40, 0.50}, {0.27, 0.43}});
    return subtract(peaks, snowLine);
}

QPainterPath baseball() {
    // The arcs end about 0.445 from the ball's centre, just within its radius of 0.45. The round
    // caps add 0.0275, which carries the cuts through the rim.
    const QPainterPath seams = unite({stroke(arc(-0.06, 0.50, 0.40, -52, 52), 0.055, Qt::RoundCap),
                                      stroke(arc(1.06, 0.50, 0.40, 128, 232), 0.055, Qt::RoundCap)});
    return subtract(ellipse(0.05, 0.05, 0.90, 0.90), seams);
}

QPainterPath football() {
    const auto stitch = [](double x) { return stroke(polyline({{x, 0.43}, {x, 0.57}}), 0.045, Qt::RoundCap); };
    const QPainterPath marks = unite(
        {stroke(polyline({{0.34, 0.50}, {0.66, 0.50}}), 0.05, Qt::RoundCap), stitch(0.40), stitch(0.50), stitch(0.60)});
    const QPainterPath ball = subtract(ellipse(0.04, 0.26, 0.92, 0.48), marks);
    // Turned so that the long axis runs from lower left to upper right.
    QTransform turn;
    // QTransform applies the last call to a point first: the centre moves to the origin, the ball
    // turns, then it moves back. The path is already enlarged, so the centre is given in design
    // units. The right-hand tip goes from (0.96, 0.50) to about (0.825, 0.175) in unit terms.
    turn.translate(0.5 * designSize, 0.5 * designSize);
    turn.rotateRadians(-std::numbers::pi / 4);
    turn.translate(-0.5 * designSize, -0.5 * designSize);
    return winding(turn.map(ball));
}

QPainterPath basketball() {
    // The lines and arcs run past the ball on purpose, from 0 to 1 against its 0.05 to 0.95, so
    // the flat ends fall outside it and the cuts reach the rim.
    const QPainterPath lines = unite({stroke(polyline({{0.50, 0}, {0.50, 1}}), 0.05, Qt::FlatCap),
                                      stroke(polyline({{0, 0.50}, {1, 0.50}}), 0.05, Qt::FlatCap),
                                      stroke(arc(0, 0.50, 0.36, -70, 70), 0.05, Qt::FlatCap),
                                      stroke(arc(1, 0.50, 0.36, 110, 250), 0.05, Qt::FlatCap)});
    return subtract(ellipse(0.05, 0.05, 0.90, 0.90), lines);
}

QPainterPath hockey() {
    return unite({stroke(polyline({{0.74, 0.06}, {0.42, 0.72}, {0.12, 0.72}}), 0.11, Qt::RoundCap),
                  ellipse(0.58, 0.70, 0.34, 0.16)});
}

QPainterPath soccer() {
    const QPainterPath ring = subtract(ellipse(0.04, 0.04, 0.92, 0.92), ellipse(0.11, 0.11, 0.78, 0.78));
    // Polar coordinates about the middle of the square. With y growing downward, -90 degrees
    // points straight up.
    const auto at = [](double degrees, double r) {
        const double a = degrees * std::numbers::pi / 180;
        return QPointF(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
    };
    const QPainterPath pentagon = polygon({at(-90, 0.15), at(-18, 0.15), at(54, 0.15), at(126, 0.15), at(198, 0.15)});
    const auto spoke = [&](int k) {
        const double a = 72.0 * k - 90.0;
        // A spoke starts at 0.14, just inside the pentagon's corner at 0.15, and ends at 0.42,
        // within the ring's band from 0.39 to 0.46. The overlaps at both ends join all the parts
        // into one figure.
        return stroke(polyline({at(a, 0.14), at(a, 0.42)}), 0.05, Qt::RoundCap);
    };
    return unite({ring, pentagon, spoke(0), spoke(1), spoke(2), spoke(3), spoke(4)});
}

QPainterPath flag() {
    QPainterPath frameOutline;
    frameOutline.addRect(QRectF(0.19, 0.10, 0.70, 0.48));
    frameOutline = enlarged(frameOutline);
    // A cell is a quarter of the frame's 0.70 width and a third of its 0.48 height. Rows 0 and 2
    // start at 0.19 and row 1 one cell further on, at 0.365, which gives the checks.
    const auto cell = [](double x, int row) { return rectangle(x, 0.10 + 0.16 * row, 0.175, 0.16); };
    return unite({rectangle(0.12, 0.06, 0.07, 0.88), stroke(frameOutline, 0.035, Qt::FlatCap), cell(0.19, 0),
                  cell(0.54, 0), cell(0.365, 1), cell(0.715, 1), cell(0.19, 2), cell(0.54, 2)});
}

QPainterPath stadium() {
    const QPainterPath bowl = subtract(ellipse(0.04, 0.20, 0.92, 0.60), ellipse(0.17, 0.32, 0.66, 0.36));
    return unite({bowl, roundedRectangle(0.33, 0.41, 0.34, 0.18, 0.03)});
}

QPainterPath globe() {
    QPainterPath meridian;
    meridian.addEllipse(QRectF(0.30, 0.05, 0.40, 0.90));
    meridian = enlarged(meridian);
    const QPainterPath lines =
        unite({stroke(meridian, 0.05, Qt::RoundCap), stroke(polyline({{0, 0.50}, {1, 0.50}}), 0.05, Qt::FlatCap),
               stroke(polyline({{0, 0.29}, {1, 0.29}}), 0.045, Qt::FlatCap),
               stroke(polyline({{0, 0.71}, {1, 0.71}}), 0.045, Qt::FlatCap),
               stroke(polyline({{0.50, 0}, {0.50, 1}}), 0.05, Qt::FlatCap)});
    return subtract(ellipse(0.05, 0.05, 0.90, 0.90), lines);
}

QPainterPath ship() {
    // Gaps of 0.02 keep the hull and the two decks apart: the lower deck ends at 0.54 and the hull
    // begins at 0.56. The slanted top piece shares the edge at 0.24 with the upper deck.
    const QPainterPath body =
        unite({polygon({{0.03, 0.56}, {0.97, 0.56}, {0.84, 0.84}, {0.14, 0.84}}),
               roundedRectangle(0.18, 0.38, 0.62, 0.16, 0.03), roundedRectangle(0.28, 0.24, 0.40, 0.12, 0.03),
               polygon({{0.52, 0.24}, {0.56, 0.08}, {0.70, 0.08}, {0.68, 0.24}})});
    const QPainterPath portholes =
        unite({ellipse(0.265, 0.425, 0.07, 0.07), ellipse(0.385, 0.425, 0.07, 0.07), ellipse(0.505, 0.425, 0.07, 0.07),
               ellipse(0.625, 0.425, 0.07, 0.07), ellipse(0.23, 0.63, 0.06, 0.06), ellipse(0.37, 0.63, 0.06, 0.06),
               ellipse(0.51, 0.63, 0.06, 0.06), ellipse(0.65, 0.63, 0.06, 0.06)});
    return subtract(body, portholes);
}

// Returns the outline in design units; cache() does the shrinking. There is no default case, so a
// compiler can warn when an enumerator is added without a shape. A value outside the enumeration
// gives an empty path.
QPainterPath build(Glyph glyph) {
    switch (glyph) {
    case Glyph::paw:
        return paw();
    case Glyph::fish:
        return fish();
    case Glyph::mountain:
        return mountain();
    case Glyph::baseball:
        return baseball();
    case Glyph::football:
        return football();
    case Glyph::basketball:
        return basketball();
    case Glyph::hockey:
        return hockey();
    case Glyph::soccer:
        return soccer();
    case Glyph::flag:
        return flag();
    case Glyph::stadium:
        return stadium();
    case Glyph::globe:
        return globe();
    case Glyph::ship:
        return ship();
    }
    return {};
}

using Cache = std::array<QPainterPath, allCases.size()>;

const Cache& cache() {
    static Cache paths;
    static std::once_flag once;
    std::call_once(once, [] {
        // The enumerator's value is the array index, so the values in allCases must run from 0
        // without gaps. Concurrent first callers wait in call_once until the whole array is
        // filled.
        for (Glyph glyph : allCases) {
            QPainterPath& p = paths[static_cast<std::size_t>(glyph)];
            const double shrink = 1 / designSize;
            p = winding(QTransform::fromScale(shrink, shrink).map(build(glyph)));
            // QPainterPath fills its bounds lazily; doing it here keeps later
            // reads from several threads free of writes.
            p.boundingRect();
            p.controlPointRect();
        }
    });
    return paths;
}

// An out-of-range value gives nullptr without touching the cache. Other pointers stay valid for
// the life of the process, as the array is static.
const QPainterPath* cached(Glyph glyph) {
    const auto index = static_cast<std::size_t>(glyph);
    return index < allCases.size() ? &cache()[index] : nullptr;
}

} // namespace

QPainterPath unitPath(Glyph glyph) {
    // A copy with data of its own, so that callers never share the cached
    // path's lazily filled members across threads.
    QPainterPath copy;
    // A new QPainterPath uses the odd-even rule, and addPath brings over the elements but not the
    // rule. An unknown glyph leaves the copy empty.
    copy.setFillRule(Qt::WindingFill);
    if (const QPainterPath* p = cached(glyph))
        copy.addPath(*p);
    return copy;
}

QPainterPath path(Glyph glyph, const QRectF& rect) {
    const QRectF r = rect.normalized();
    QTransform fit;
    // Points are scaled first and moved second, the reverse of the call order. In a rectangle at
    // (10, 20) of size 40 by 40, the unit point (0.5, 0.5) lands on (30, 40).
    fit.translate(r.left(), r.top());
    fit.scale(r.width(), r.height());
    return winding(fit.map(unitPath(glyph)));
}

} // namespace sitemere::glyph
