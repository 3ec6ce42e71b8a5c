/*
 * Builds and reshapes painter paths and finally breaks them into polygons. addArc() appends to the
 * path it is given, while the other functions leave their input alone and return a result.
 * Strokes, boolean results and text use the winding fill rule, so overlaps that turn the same way
 * stay filled. flatten() is where curves become points; its tolerance is in path units, so any
 * enlarging belongs before it.
 */
#include "platform/scene/Path2D.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>

namespace platform::scene::path2d {

void addArc(QPainterPath& path, QPointF centre, double radius, double startAngle, double endAngle, bool clockwise) {
    // A negative radius counts as its absolute value. An infinite or NaN radius or sweep leaves
    // the path untouched.
    radius = std::abs(radius);
    double sweep = endAngle - startAngle;
    const double turn = 2.0 * M_PI;
    if (!std::isfinite(sweep) || !std::isfinite(radius))
        return;
    // Brings the sweep to the sign the direction asks for, at most one turn long. From 0 to 3π/2
    // clockwise, the sweep of 3π/2 becomes -π/2; counter-clockwise it stays as it is.
    if (clockwise) {
        while (sweep > 0)
            sweep -= turn;
        if (sweep < -turn)
            sweep = std::fmod(sweep, turn);
    } else {
        while (sweep < 0)
            sweep += turn;
        if (sweep > turn)
            sweep = std::fmod(sweep, turn);
    }
    auto at = [&](double a) { return QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)); };
    if (path.elementCount() == 0)
        path.moveTo(at(startAngle));
    else
        path.lineTo(at(startAngle));
    // One cubic covers at most a quarter turn, where its error is tiny. The 1e-9 stops rounding
    // from adding a piece to an exact quarter, and a zero sweep still gets one.
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Length of the control handles relative to the radius, about 0.5523 for a quarter turn. It
    // takes the sign of the step, which turns the handles round for clockwise arcs.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = startAngle + step * i, a1 = a0 + step;
        const QPointF p0 = at(a0), p1 = at(a1);
        const QPointF c1(p0.x() - k * radius * std::sin(a0), p0.y() + k * radius * std::cos(a0));
        const QPointF c2(p1.x() + k * radius * std::sin(a1), p1.y() - k * radius * std::cos(a1));
        path.cubicTo(c1, c2, p1);
    }
}

QPainterPath strokedOutline(const QPainterPath& path, double width, std::optional<double> curveThreshold) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(2.0);
    // The default tolerance is meant for pixels; shapes here are far smaller.
    stroker.setCurveThreshold(std::max(curveThreshold.value_or(width * 0.002), 1e-6));
    QPainterPath outline = stroker.createStroke(path);
    // A stroke overlaps itself where the path crosses or bends sharply; the odd-even rule would
    // punch holes there.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

namespace {
// A shape 0.5 across is combined at 5000 units, so Qt's fixed tolerance becomes 10000 times finer
// relative to it.
constexpr double kBooleanScale = 10000.0;

QPainterPath booleanOp(const QPainterPath& a, const QPainterPath& b, bool unite) {
    const QTransform up = QTransform::fromScale(kBooleanScale, kBooleanScale);
    const QTransform down = QTransform::fromScale(1.0 / kBooleanScale, 1.0 / kBooleanScale);
    const QPainterPath big = unite ? up.map(a).united(up.map(b)) : up.map(a).subtracted(up.map(b));
    QPainterPath result = down.map(big);
    result.setFillRule(Qt::WindingFill);
    return result;
}
} // namespace

QPainterPath united(const QPainterPath& a, const QPainterPath& b) {
    return booleanOp(a, b, true);
}
QPainterPath subtracted(const QPainterPath& a, const QPainterPath& b) {
    return booleanOp(a, b, false);
}

QPainterPath scaledInto(const QPainterPath& path, const QRectF& rect) {
    const QRectF bounds = path.boundingRect();
    // A flat or empty path has no extent to scale by and is returned unchanged, not even moved.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return path;
    // The calls apply to points in reverse order: corner to the origin, scale, then move to the
    // target. With bounds at (2, 2) sized 4 x 4 and a target at (0, 0) sized 1 x 2, the point (4,
    // 4) lands on (0.5, 1).
    QTransform t;
    t.translate(rect.x(), rect.y());
    t.scale(rect.width() / bounds.width(), rect.height() / bounds.height());
    t.translate(-bounds.x(), -bounds.y());
    return t.map(path);
}

QPainterPath textPath(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    path.setFillRule(Qt::WindingFill);
    // Qt lays text out with y down. Mirroring it also reverses the direction in which each contour
    // turns.
    return QTransform::fromScale(1, -1).map(path);
}

std::vector<std::vector<QPointF>> flatten(const QPainterPath& path, double flatness) {
    // The lower limit keeps the division by flatness below finite.
    flatness = std::max(flatness, 1e-7);
    std::vector<std::vector<QPointF>> polygons;
    std::vector<QPointF> current;
    auto finish = [&] {
        // Drop a closing point that repeats the start and repeated points.
        std::vector<QPointF> clean;
        for (const QPointF& p : current)
            if (clean.empty() || QLineF(clean.back(), p).length() > 1e-9)
                clean.push_back(p);
        while (clean.size() > 1 && QLineF(clean.front(), clean.back()).length() <= 1e-9)
            clean.pop_back();
        // Fewer than three distinct points enclose no area. Open subpaths are kept and treated as
        // closed.
        if (clean.size() >= 3)
            polygons.push_back(std::move(clean));
        current.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        // A non-finite point here discards the whole result, including polygons already finished.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
        if (e.type == QPainterPath::MoveToElement) {
            finish();
            current.push_back(p);
        } else if (e.type == QPainterPath::LineToElement) {
            current.push_back(p);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPointF p0 = current.empty() ? p : current.back();
            const QPointF p1 = p;
            const QPointF p2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            // A cubic occupies three elements, and the two after the first have just been read.
            i += 2;
            // Uniform steps keep the error below flatness when
            // n >= sqrt(3/4 * max second difference / flatness).
            const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
            const double m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
            // A second difference of 1 at flatness 0.001 gives sqrt(750), so 28 steps. Evenly
            // spaced control points on a line need just one, and the cap bounds the work for huge
            // curves.
            const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * m / flatness))), 1, 4096);
            // Starts at 1 because the curve's first point is already in the polygon.
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                current.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
        }
    }
    finish();
    return polygons;
}

} // namespace platform::scene::path2d
