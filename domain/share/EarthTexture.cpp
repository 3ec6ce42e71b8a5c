#include "domain/share/EarthTexture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sitemere {

std::optional<EarthTexture> EarthTexture::make(const QImage& image, int width) {
    if (image.isNull() || width < 2 || width > maximumWidth)
        return std::nullopt;
    QImage pixels(width, width / 2, QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull() || pixels.bytesPerLine() != 4 * static_cast<qsizetype>(width))
        return std::nullopt;
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, pixels.width(), pixels.height()), image);
    painter.end();
    return EarthTexture(std::move(pixels));
}

EarthTexture::Color EarthTexture::sample(double latitude, double longitude) const {
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return {};
    const int w = width();
    const int h = height();
    const double x = w * (longitude + 180) / 360 - 0.5;
    const double y = h * (90 - latitude) / 180 - 0.5;
    const double x0 = std::floor(x);
    const double y0 = std::floor(y);
    const double tx = x - x0;
    const double ty = y - y0;

    // Wrapping and clamping in double first keeps any finite input in range
    // before it becomes an index.
    const auto column = [w](double c) {
        const double wrapped = std::fmod(c, static_cast<double>(w));
        return static_cast<int>(wrapped < 0 ? wrapped + w : wrapped) % w;
    };
    const auto row = [h](double r) { return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(h - 1))); };
    const int c0 = column(x0);
    const int c1 = column(x0 + 1);
    const int r0 = row(y0);
    const int r1 = row(y0 + 1);

    const std::uint8_t* bytes = pixels();
    const auto channel = [&](int c, int r, int k) {
        return bytes[(static_cast<qsizetype>(r) * w + c) * 4 + k] / 255.0;
    };
    const auto mix = [&](int k) {
        return (1 - ty) * ((1 - tx) * channel(c0, r0, k) + tx * channel(c1, r0, k)) +
               ty * ((1 - tx) * channel(c0, r1, k) + tx * channel(c1, r1, k));
    };
    return {mix(0), mix(1), mix(2)};
}

} // namespace sitemere
