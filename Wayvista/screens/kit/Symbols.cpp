/*
 * Turns a symbol's name and a colour into a filled vector drawing, for direct painting or as a
 * scalable icon. The small helpers build shapes in unit coordinates, and unitSymbol() combines
 * them into one path per symbol. symbolPath() scales that path into the caller's rectangle,
 * paintSymbol() fills it, and the icon engine goes through paintSymbol() for both direct painting
 * and pixmaps. Nothing is cached: the path is built again for each paint, and the engine holds
 * only its symbol and colour.
 */
#include "Wayvista/screens/kit/Symbols.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista::kit {

namespace {

// Every symbol is drawn in a unit square, y down, and filled; lines are
// turned into outlines with round ends so one fill draws everything. Parts
// that overlap are joined with united(), never addPath(), so the fill rule
// of the result never punches an overlap out.
constexpr double line = 0.09;

// Takes centre lines and returns the area their stroke covers, with `width` as a fraction of the
// unit square. The stroker outlines each subpath on its own and simplified() merges the outlines
// where they cross, so callers may collect crossing centre lines with addPath() before the call.
// Round caps reach half the width beyond each end point, 0.045 at the default.
QPainterPath stroked(const QPainterPath& centre, double width = line) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre).simplified();
}

// The path stays open unless the caller closes it, and an empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath ellipse(const QPointF& centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath disc(double radius = 0.46) {
    return ellipse({0.5, 0.5}, radius, radius);
}

// The stroke straddles the radius: 0.42 with a width of 0.072 covers 0.384 to 0.456, so the
// outlined circle comes out almost exactly as large as the default disc of 0.46.
QPainterPath ring(double radius = 0.42) {
    return stroked(disc(radius), line * 0.8);
}

// Places ten corners 36 degrees apart, alternating between the outer and the inner radius. With y
// pointing down, the start angle of -90 degrees puts the first tip at the top.
QPainterPath starShape(const QPointF& centre, double outer) {
    QPolygonF points;
    const double inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    points << points.first();
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// Scales the check about the centre of the square, since the transform's last step is applied to a
// point first: at 0.8, x = 0.24 becomes 0.5 - 0.26 * 0.8 = 0.292. The stroke is made after the
// mapping, so its width has to be multiplied by the scale separately to keep the proportions.
QPainterPath checkStroke(double scale = 1.0) {
    QTransform t;
    t.translate(0.5, 0.5).scale(scale, scale).translate(-0.5, -0.5);
    return stroked(t.map(polyline({{0.24, 0.52}, {0.42, 0.70}, {0.76, 0.32}})), line * 1.2 * scale);
}

// `half` runs from the centre to the end of each centre line, before the round cap: 0.36 spans
// 0.14 to 0.86, and about 0.095 to 0.905 once stroked.
QPainterPath plusStroke(double half) {
    QPainterPath path = polyline({{0.5 - half, 0.5}, {0.5 + half, 0.5}});
    path.addPath(polyline({{0.5, 0.5 - half}, {0.5, 0.5 + half}}));
    return stroked(path);
}

// Here `half` is measured along each axis, so a diagonal arm is about 1.41 times as long as the
// value given.
QPainterPath xStroke(double half) {
    QPainterPath path = polyline({{0.5 - half, 0.5 - half}, {0.5 + half, 0.5 + half}});
    path.addPath(polyline({{0.5 + half, 0.5 - half}, {0.5 - half, 0.5 + half}}));
    return stroked(path);
}

QPainterPath rightArrow() {
    return stroked(polyline({{0.28, 0.5}, {0.70, 0.5}}), line * 0.9)
        .united(stroked(polyline({{0.52, 0.32}, {0.70, 0.5}, {0.52, 0.68}}), line * 0.9));
}

// Alternates 24 corners, 15 degrees apart, between radii 0.48 and 0.42, which gives twelve points
// joined by straight edges. The first corner is not repeated, so closeSubpath() supplies the last
// edge.
QPainterPath seal() {
    QPolygonF points;
    const int bumps = 12;
    for (int i = 0; i < bumps * 2; ++i) {
        const double radius = (i % 2 == 0) ? 0.48 : 0.42;
        const double angle = i * std::numbers::pi / bumps;
        points << QPointF(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// Stroke width and corner radius follow the box's width, so the same shape serves the full-size
// calendar and the small one inside a ring: the stroke is about 0.055 for a width of 0.76 and
// 0.027 for 0.38. The two tabs reach above `box` by a tenth of its height, so callers must leave
// room there.
QPainterPath calendarShape(const QRectF& box) {
    QPainterPath outline;
    outline.addRoundedRect(box, box.width() * 0.14, box.width() * 0.14);
    QPainterPath body = stroked(outline, line * 0.8 * box.width());
    QPainterPath header;
    header.addRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.28));
    // The header band is cut to the rounded box first; otherwise its square top corners would
    // stick out past the rounded outline.
    body = body.united(header.intersected([&] {
        QPainterPath clip;
        clip.addRoundedRect(box, box.width() * 0.14, box.width() * 0.14);
        return clip;
    }()));
    for (double x : {0.3, 0.7}) {
        body = body.united(stroked(polyline({{box.left() + box.width() * x, box.top() - box.height() * 0.1},
                                             {box.left() + box.width() * x, box.top() + box.height() * 0.08}}),
                                   line * 0.8 * box.width()));
    }
    return body;
}

// Returns the symbol in the unit square. Solid shapes lose their inner mark through subtracted(),
// so whatever lies behind shows through it, while ringed shapes gain theirs through united(). The
// switch names each enumerator and has no default, which lets a compiler's switch warning point
// out a symbol added without a drawing.
QPainterPath unitSymbol(Symbol symbol) {
    switch (symbol) {
    case Symbol::star:
        // The star's centre sits at 0.53 because its lower tips reach less far than its top one:
        // the corners span 0.08 to about 0.894, close to even margins.
        return stroked(starShape({0.5, 0.53}, 0.45), line * 0.8);
    case Symbol::starFill:
        // The thin stroke around the solid star rounds its corners and adds 0.0225 on each side.
        return stroked(starShape({0.5, 0.53}, 0.45), line * 0.5).united(starShape({0.5, 0.53}, 0.45));
    case Symbol::starCircle:
        return ring().united(starShape({0.5, 0.52}, 0.24));
    case Symbol::checkmark:
        return checkStroke(1.15);
    case Symbol::checkmarkCircle:
        return ring().united(checkStroke(0.8));
    case Symbol::checkmarkCircleFill:
        return disc().subtracted(checkStroke(0.8));
    case Symbol::checkmarkSealFill:
        return seal().subtracted(checkStroke(0.75));
    case Symbol::circle:
        return ring();
    case Symbol::plus:
        return plusStroke(0.36);
    case Symbol::plusCircle:
        return ring().united(plusStroke(0.2));
    case Symbol::xmark:
        return xStroke(0.3);
    case Symbol::xmarkCircleFill:
        return disc().subtracted(xStroke(0.16));
    case Symbol::trash: {
        // Lid, handle, can and ribs are gathered as centre lines and stroked together, so the
        // joints on the lid line at y = 0.24 merge into one shape.
        QPainterPath path = polyline({{0.18, 0.24}, {0.82, 0.24}});
        path.addPath(polyline({{0.38, 0.24}, {0.40, 0.12}, {0.60, 0.12}, {0.62, 0.24}}));
        path.addPath(polyline({{0.26, 0.24}, {0.31, 0.88}, {0.69, 0.88}, {0.74, 0.24}}));
        path.addPath(polyline({{0.43, 0.40}, {0.44, 0.74}}));
        path.addPath(polyline({{0.57, 0.40}, {0.56, 0.74}}));
        return stroked(path, line * 0.85);
    }
    case Symbol::pencil: {
        QPainterPath body = polyline({{0.22, 0.78}, {0.26, 0.60}, {0.70, 0.16}, {0.84, 0.30}, {0.40, 0.74}});
        body.closeSubpath();
        QPainterPath path = stroked(body, line * 0.85);
        path.addPath(stroked(polyline({{0.62, 0.24}, {0.76, 0.38}}), line * 0.85));
        return path;
    }
    case Symbol::house: {
        QPainterPath path = polyline({{0.10, 0.50}, {0.50, 0.14}, {0.90, 0.50}});
        path.addPath(polyline({{0.22, 0.42}, {0.22, 0.86}, {0.78, 0.86}, {0.78, 0.42}}));
        path.addPath(polyline({{0.42, 0.86}, {0.42, 0.62}, {0.58, 0.62}, {0.58, 0.86}}));
        return stroked(path);
    }
    case Symbol::mapPin: {
        QPainterPath drop;
        drop.moveTo(0.5, 0.94);
        drop.cubicTo(0.36, 0.70, 0.16, 0.56, 0.16, 0.38);
        // Qt measures arc angles counter-clockwise from three o'clock, so starting at 180 and
        // sweeping -180 runs from the left side over the top to the right. The arc starts at
        // (0.16, 0.38), where the first curve ends; moving one without the other would add a
        // connecting line.
        drop.arcTo(QRectF(0.16, 0.04, 0.68, 0.68), 180, -180);
        drop.cubicTo(0.84, 0.56, 0.64, 0.70, 0.5, 0.94);
        drop.closeSubpath();
        return drop.subtracted(ellipse({0.5, 0.38}, 0.13, 0.13));
    }
    case Symbol::calendar:
        return calendarShape(QRectF(0.12, 0.18, 0.76, 0.70));
    case Symbol::calendarCircle:
        return ring().united(calendarShape(QRectF(0.31, 0.34, 0.38, 0.34)));
    case Symbol::ferry: {
        QPainterPath hull;
        hull.moveTo(0.06, 0.56);
        hull.lineTo(0.94, 0.56);
        hull.lineTo(0.80, 0.80);
        hull.lineTo(0.20, 0.80);
        hull.closeSubpath();
        QPainterPath cabin;
        cabin.addRect(QRectF(0.26, 0.38, 0.48, 0.14));
        QPainterPath funnel;
        funnel.addRect(QRectF(0.42, 0.20, 0.14, 0.16));
        QPainterPath path = hull.united(cabin).united(funnel);
        // The wave's stroke starts at about y = 0.833, below the hull's bottom edge at 0.80. Since
        // the two never overlap, addPath() does here without a boolean operation.
        path.addPath(
            stroked(polyline({{0.08, 0.90}, {0.30, 0.86}, {0.50, 0.90}, {0.70, 0.86}, {0.92, 0.90}}), line * 0.6));
        return path;
    }
    case Symbol::globe: {
        QPainterPath path = disc(0.42);
        path.addPath(ellipse({0.5, 0.5}, 0.18, 0.42));
        path.addPath(polyline({{0.08, 0.5}, {0.92, 0.5}}));
        path.addPath(polyline({{0.5, 0.08}, {0.5, 0.92}}));
        // These two parallels stop just short of the circle's centre line, which lies at about x =
        // 0.142 and 0.858 at this height; their round caps close the distance.
        path.addPath(polyline({{0.16, 0.28}, {0.84, 0.28}}));
        path.addPath(polyline({{0.16, 0.72}, {0.84, 0.72}}));
        return stroked(path, line * 0.7);
    }
    case Symbol::rosette: {
        QPainterPath ribbons = polyline({{0.36, 0.58}, {0.26, 0.94}, {0.40, 0.86}, {0.46, 0.96}, {0.50, 0.66}});
        ribbons.addPath(polyline({{0.64, 0.58}, {0.74, 0.94}, {0.60, 0.86}, {0.54, 0.96}, {0.50, 0.66}}));
        QPainterPath path = stroked(ribbons, line * 0.7);
        // The hole is cut last so that it goes through everything already joined. The upper ends
        // of the ribbons lie inside the larger disc and disappear into it.
        return path.united(ellipse({0.5, 0.38}, 0.30, 0.30)).subtracted(ellipse({0.5, 0.38}, 0.14, 0.14));
    }
    case Symbol::shareUp: {
        QPainterPath path =
            polyline({{0.34, 0.38}, {0.20, 0.38}, {0.20, 0.90}, {0.80, 0.90}, {0.80, 0.38}, {0.66, 0.38}});
        path.addPath(polyline({{0.5, 0.62}, {0.5, 0.08}}));
        path.addPath(polyline({{0.34, 0.22}, {0.5, 0.08}, {0.66, 0.22}}));
        return stroked(path, line * 0.85);
    }
    case Symbol::magnifyingGlass: {
        QPainterPath path = ellipse({0.42, 0.42}, 0.27, 0.27);
        // The handle starts about 0.283 from the lens centre, just beyond the radius of 0.27 but
        // within the lens's stroke, so the two join without a gap.
        path.addPath(polyline({{0.62, 0.62}, {0.86, 0.86}}));
        return stroked(path, line * 1.1);
    }
    case Symbol::chevronRight:
        return stroked(polyline({{0.38, 0.18}, {0.68, 0.5}, {0.38, 0.82}}), line * 1.2);
    case Symbol::chevronDown:
        return stroked(polyline({{0.18, 0.38}, {0.5, 0.68}, {0.82, 0.38}}), line * 1.2);
    case Symbol::listBullet: {
        QPainterPath path;
        for (double y : {0.24, 0.5, 0.76}) {
            path.addPath(ellipse({0.16, y}, 0.07, 0.07));
            path.addPath(stroked(polyline({{0.34, y}, {0.90, y}})));
        }
        return path;
    }
    case Symbol::arrowUpDown: {
        QPainterPath path = polyline({{0.32, 0.86}, {0.32, 0.14}});
        path.addPath(polyline({{0.14, 0.32}, {0.32, 0.14}, {0.50, 0.32}}));
        path.addPath(polyline({{0.68, 0.14}, {0.68, 0.86}}));
        path.addPath(polyline({{0.50, 0.68}, {0.68, 0.86}, {0.86, 0.68}}));
        return stroked(path, line * 0.9);
    }
    case Symbol::rotate: {
        QPainterPath arc;
        const QRectF box(0.14, 0.14, 0.72, 0.72);
        // arcMoveTo() puts the start on the arc; without it arcTo() would first draw a line from
        // the path's origin. The sweep of 300 degrees from 60 ends at three o'clock and leaves the
        // gap at the upper right, with the arrow head over the arc's start.
        arc.arcMoveTo(box, 60);
        arc.arcTo(box, 60, 300);
        QPainterPath path = stroked(arc);
        QPainterPath head;
        head.moveTo(0.80, 0.06);
        head.lineTo(0.86, 0.36);
        head.lineTo(0.56, 0.30);
        head.closeSubpath();
        return path.united(head);
    }
    case Symbol::pause: {
        QPainterPath path;
        path.addRoundedRect(QRectF(0.24, 0.16, 0.16, 0.68), 0.04, 0.04);
        path.addRoundedRect(QRectF(0.60, 0.16, 0.16, 0.68), 0.04, 0.04);
        return path;
    }
    case Symbol::moonStars: {
        // Subtracting an offset disc leaves the crescent. Both stars lie clear of what remains of
        // the moon, so they can be added as separate subpaths.
        QPainterPath moon = ellipse({0.44, 0.56}, 0.36, 0.36).subtracted(ellipse({0.62, 0.42}, 0.30, 0.30));
        moon.addPath(starShape({0.74, 0.20}, 0.12));
        moon.addPath(starShape({0.88, 0.46}, 0.07));
        return moon;
    }
    case Symbol::sun: {
        // The disc ends at radius 0.20 and the rays, caps included, begin at about 0.264, which
        // keeps a visible gap between them.
        QPainterPath path = ellipse({0.5, 0.5}, 0.2, 0.2);
        QPainterPath rays;
        for (int i = 0; i < 8; ++i) {
            const double angle = i * std::numbers::pi / 4;
            rays.addPath(polyline({{0.5 + 0.3 * std::cos(angle), 0.5 + 0.3 * std::sin(angle)},
                                   {0.5 + 0.44 * std::cos(angle), 0.5 + 0.44 * std::sin(angle)}}));
        }
        return path.united(stroked(rays, line * 0.8));
    }
    case Symbol::photo: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(0.08, 0.18, 0.84, 0.64), 0.08, 0.08);
        QPainterPath path = stroked(frame, line * 0.8);
        QPainterPath hills;
        hills.moveTo(0.16, 0.74);
        hills.lineTo(0.40, 0.46);
        hills.lineTo(0.56, 0.62);
        hills.lineTo(0.66, 0.52);
        hills.lineTo(0.84, 0.74);
        hills.closeSubpath();
        // Hills and sun stay clear of each other and of the frame's inner edge, so adding them as
        // subpaths cannot open a hole.
        path.addPath(hills);
        path.addPath(ellipse({0.70, 0.34}, 0.07, 0.07));
        return path;
    }
    case Symbol::ellipsis: {
        QPainterPath path;
        for (double x : {0.2, 0.5, 0.8})
            path.addPath(ellipse({x, 0.5}, 0.08, 0.08));
        return path;
    }
    case Symbol::arrowUp:
        return stroked(polyline({{0.5, 0.88}, {0.5, 0.14}}), line * 1.1)
            .united(stroked(polyline({{0.22, 0.42}, {0.5, 0.14}, {0.78, 0.42}}), line * 1.1));
    case Symbol::arrowDown:
        return stroked(polyline({{0.5, 0.12}, {0.5, 0.86}}), line * 1.1)
            .united(stroked(polyline({{0.22, 0.58}, {0.5, 0.86}, {0.78, 0.58}}), line * 1.1));
    case Symbol::chevronLeft:
        return stroked(polyline({{0.62, 0.18}, {0.32, 0.5}, {0.62, 0.82}}), line * 1.2);
    case Symbol::plusCircleFill:
        return disc().subtracted(plusStroke(0.2));
    case Symbol::minusCircleFill:
        return disc().subtracted(stroked(polyline({{0.3, 0.5}, {0.7, 0.5}})));
    case Symbol::arrowRightCircle:
        return ring().united(rightArrow());
    case Symbol::arrowRightCircleFill:
        return disc().subtracted(rightArrow());
    case Symbol::map: {
        // A folded map of three panels.
        QPainterPath outline = polyline({{0.08, 0.22},
                                         {0.36, 0.12},
                                         {0.64, 0.22},
                                         {0.92, 0.12},
                                         {0.92, 0.78},
                                         {0.64, 0.88},
                                         {0.36, 0.78},
                                         {0.08, 0.88}});
        // Closing draws the left edge. The two folds below run between outline corners, so a moved
        // corner at x = 0.36 or 0.64 needs its fold moved as well.
        outline.closeSubpath();
        return stroked(outline, line * 0.8)
            .united(stroked(polyline({{0.36, 0.12}, {0.36, 0.78}}), line * 0.8))
            .united(stroked(polyline({{0.64, 0.22}, {0.64, 0.88}}), line * 0.8));
    }
    case Symbol::mapPinEllipse: {
        // A pin standing on the ground's ellipse.
        QTransform shrink;
        // Narrows the pin about x = 0.5 and shortens it from the top edge, so its tip moves from y
        // = 0.94 to about 0.733, inside the ellipse. The small circle cut from the ellipse's
        // stroke opens a gap around the pin, which would otherwise merge with the line behind it.
        shrink.translate(0.5, 0.0).scale(0.72, 0.78).translate(-0.5, 0.0);
        QPainterPath pin = shrink.map(unitSymbol(Symbol::mapPin));
        return pin.united(
            stroked(ellipse({0.5, 0.80}, 0.36, 0.12), line * 0.7).subtracted(ellipse({0.5, 0.68}, 0.12, 0.12)));
    }
    }
    // Reached only by a value that names no enumerator; the empty path then draws nothing.
    return {};
}

} // namespace

// Points are scaled first and then moved. For a rectangle of 24 by 16 at the origin the side is 16
// and the offset (4, 0), so the drawing covers x from 4 to 20. A rectangle with negative width or
// height is normalized first, and one without area collapses the path.
QPainterPath symbolPath(Symbol symbol, const QRectF& rect) {
    const QRectF box = rect.normalized();
    const double side = std::min(box.width(), box.height());
    QTransform transform;
    transform.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    transform.scale(side, side);
    // Holes (the check in a filled circle) come from boolean operations, whose
    // results rely on their own fill rule: keep it.
    return transform.map(unitSymbol(symbol));
}

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color) {
    // Also true for a negative width or height, so such a rectangle paints nothing here although
    // symbolPath() would accept it.
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The path is already the finished outline; a pen left set by the caller would thicken it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(symbolPath(symbol, rect));
    painter.restore();
}

QIcon symbolIcon(Symbol symbol, const QColor& color) {
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new SymbolIconEngine(symbol, color));
}

SymbolIconEngine::SymbolIconEngine(Symbol symbol, const QColor& color) : m_symbol(symbol), m_color(color) {}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    QColor color = m_color;
    if (mode == QIcon::Disabled)
        color.setAlphaF(color.alphaF() * 0.35f);
    paintSymbol(*painter, m_symbol, QRectF(rect), color);
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined, so it has to be cleared before the symbol is painted
    // over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

// QIcon asks for a copy when it detaches from a shared icon, and the caller owns the result.
QIconEngine* SymbolIconEngine::clone() const {
    return new SymbolIconEngine(m_symbol, m_color);
}

// The same for all symbols and colours: it identifies the kind of engine, not the drawing.
QString SymbolIconEngine::key() const {
    return QStringLiteral("wayvista.symbol");
}

} // namespace wayvista::kit
