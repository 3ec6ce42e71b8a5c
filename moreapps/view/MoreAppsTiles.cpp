/*
 * Draws with the caller's QPainter inside the rectangle it is given and keeps nothing between
 * calls. Both tile painters lay the same rounded gradient down first and then put white shapes or
 * a theme icon over it, so that order matters. Every public painter wraps its work in save and
 * restore, which keeps its antialiasing, pen and brush out of the caller's later drawing.
 */
#include "moreapps/view/MoreAppsTiles.h"

#include "platform/look/SystemColors.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace fellbrook::MoreAppsTiles {

namespace {

void paintTileBackground(QPainter& painter, const QRectF& rect, const QColor& color) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, color.lighter(118));
    gradient.setColorAt(1, color.darker(112));
    QPainterPath tile;
    tile.addRoundedRect(rect, 8, 8);
    painter.fillPath(tile, gradient);
}

// A filled app shape: a rounded square with a notch of a window bar.
void paintAppSymbol(QPainter& painter, const QRectF& tile) {
    // The margins follow the tile's size: at 36 wide each side loses 9.72, leaving a body of
    // 16.56.
    const QRectF body =
        tile.adjusted(tile.width() * 0.27, tile.height() * 0.27, -tile.width() * 0.27, -tile.height() * 0.27);
    QPainterPath shape;
    shape.addRoundedRect(body, 3.5, 3.5);
    painter.fillPath(shape, Qt::white);
}

} // namespace

QColor tint(const QString& name) {
    using namespace platform::look;
    return systemTileColor(systemColorNamed(name).value_or(SystemColor::blue));
}

QColor seeAllGray() {
    return platform::look::systemTileColor(platform::look::SystemColor::gray);
}

void paintEntryTile(QPainter& painter, const QRectF& rect, const QColor& color, const QString& symbol) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTileBackground(painter, rect, color);
    // An icon missing from the theme would paint nothing and leave a bare tile, so the theme is
    // asked first.
    if (!symbol.isEmpty() && QIcon::hasThemeIcon(symbol)) {
        const QRectF inner = rect.adjusted(7, 7, -7, -7);
        QIcon::fromTheme(symbol).paint(&painter, inner.toRect());
    } else {
        paintAppSymbol(painter, rect);
    }
    painter.restore();
}

void paintSeeAllTile(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTileBackground(painter, rect, seeAllGray());
    const qreal cell = rect.width() * 0.18;
    const qreal gap = rect.width() * 0.07;
    // Half the grid's extent back from the centre. For a 36 wide tile the cell is 6.48 and the gap
    // 2.52, so the grid starts 7.74 before the centre, at 10.26, and ends at 25.74, with equal
    // margins.
    const QPointF origin = rect.center() - QPointF(cell + gap / 2, cell + gap / 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            QPainterPath square;
            square.addRoundedRect(
                QRectF(origin + QPointF(column * (cell + gap), row * (cell + gap)), QSizeF(cell, cell)), 2, 2);
            painter.fillPath(square, Qt::white);
        }
    }
    painter.restore();
}

void paintOpensArrow(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(box, 3.5, 3.5);
    // Y grows downwards, so the shaft runs from lower left to upper right, and the head's two
    // strokes go left and down from its tip.
    const QPointF from = box.center() + QPointF(-box.width() * 0.18, box.height() * 0.18);
    const QPointF to = box.center() + QPointF(box.width() * 0.2, -box.height() * 0.2);
    painter.drawLine(from, to);
    painter.drawLine(to, to - QPointF(box.width() * 0.26, 0));
    painter.drawLine(to, to + QPointF(0, box.height() * 0.26));
    painter.restore();
}

} // namespace fellbrook::MoreAppsTiles
