#include "Wayvista/texture/TextureDrawing.h"

#include <QPainterPath>
#include <QRadialGradient>

#include "domain/glyphs/GlyphShapes.h"
#include "platform/scene/Material.h"

namespace wayvista::texture {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

QImage finished(const QImage& canvas) {
    return platform::scene::toTextureImage(canvas.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
}

QColor srgb(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor hexColor(std::uint32_t rgb, double alpha) {
    return srgb(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

void strokeRing(QPainter& painter, QPointF centre, double diameter, double lineWidth, const QColor& color) {
    QPen pen(color, lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

void fillGlyph(QPainter& painter, sitemere::Glyph glyph, QPointF centre, double side, const QColor& color) {
    QPainterPath path = sitemere::glyph::path(glyph, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, color);
}

void radialGradient(QPainter& painter, QPointF centre, double r0, double r1,
                    const std::vector<std::pair<double, QColor>>& stops) {
    // Qt's two-circle gradient runs from the focal circle (t = 0) to the
    // centre circle (t = 1); clipping to the ring between them leaves the
    // padded parts unpainted.
    QRadialGradient gradient(centre, r1, centre, r0);
    for (const auto& [location, color] : stops)
        gradient.setColorAt(location, color);
    QPainterPath ring;
    ring.addEllipse(centre, r1, r1);
    if (r0 > 0) {
        QPainterPath inner;
        inner.addEllipse(centre, r0, r0);
        ring = ring.subtracted(inner);
    }
    painter.fillPath(ring, gradient);
}

} // namespace wayvista::texture
