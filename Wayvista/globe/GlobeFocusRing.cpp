#include "Wayvista/globe/GlobeFocusRing.h"

#include <QPainter>

namespace wayvista {

GlobeFocusRing::GlobeFocusRing(QWidget* globe) : QWidget(globe) {
    setObjectName(QStringLiteral("globeFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void GlobeFocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The highlight colour, edged in white so that it reads on the black
    // of space and on any part of the Earth.
    const double half = thickness / 2.0;
    const QRectF outer = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), thickness));
    painter.drawRoundedRect(outer, 4, 4);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    const double inset = half + 0.5;
    painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), 3, 3);
}

} // namespace wayvista
