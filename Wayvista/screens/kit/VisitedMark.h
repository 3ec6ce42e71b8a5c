// The green "on your globe" mark: a green disc with a dark check mark, as a pixmap for rows that show a place or country already visited.
#pragma once

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"

#include <QPainter>
#include <QPixmap>

namespace wayvista {

inline QPixmap visitedMark(int size, qreal devicePixelRatio = 2) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::systemGreen());
    painter.drawEllipse(QRectF(0, 0, size, size));
    const qreal inset = size * 0.25;
    kit::paintSymbol(painter, kit::Symbol::checkmark, QRectF(inset, inset, size - 2 * inset, size - 2 * inset),
                     kit::navy());
    return pixmap;
}

} // namespace wayvista
