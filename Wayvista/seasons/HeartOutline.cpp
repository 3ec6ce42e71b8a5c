/*
 * Draws the heart as four cubic curves, from the tip up the left side to the notch and down the
 * mirrored right.
 */
#include "Wayvista/seasons/HeartOutline.h"

namespace wayvista {

QPainterPath heartOutline() {
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.cubicTo(-0.12, -0.36, -0.5, -0.16, -0.5, 0.12);
    p.cubicTo(-0.5, 0.46, -0.08, 0.52, 0, 0.32);
    p.cubicTo(0.08, 0.52, 0.5, 0.46, 0.5, 0.12);
    p.cubicTo(0.5, -0.16, 0.12, -0.36, 0, -0.5);
    p.closeSubpath();
    p.setFillRule(Qt::WindingFill);
    return p;
}

} // namespace wayvista
