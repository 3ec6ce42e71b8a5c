#include "domain/share/CardGlobe.h"

#include "domain/share/EarthTexture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace sitemere::sharecard {

namespace {

constexpr double degrees = std::numbers::pi / 180;

EarthTexture::Color graticule(double latitude, double longitude) {
    constexpr EarthTexture::Color line{0.16, 0.36, 0.62};
    constexpr EarthTexture::Color ocean{0.04, 0.17, 0.36};
    if (std::abs(std::remainder(latitude, 30.0)) < 0.35)
        return line;
    // Meridians widen towards the poles to keep their width on screen, up to
    // 0.35 / 0.2 degrees.
    const double c = std::cos(latitude * degrees);
    const double threshold = c <= 0.2 ? 1.7499999999999998 : 0.35 / c;
    return threshold > std::abs(std::remainder(longitude, 30.0)) ? line : ocean;
}

std::uint8_t byte(double value) {
    if (!(value > 0))
        return 0;
    return static_cast<std::uint8_t>(std::min(value, 255.0));
}

// QColor takes its components as float, which holds them with room to spare.
QColor colorOf(std::uint32_t hex, double alpha) {
    return QColor::fromRgbF(float(((hex >> 16) & 0xff) / 255.0), float(((hex >> 8) & 0xff) / 255.0),
                            float((hex & 0xff) / 255.0), float(alpha));
}

QColor rgba(int r, int g, int b, double alpha) {
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(alpha));
}

void drawHalo(QPainter& painter, QPointF center, double radius) {
    // The gradient runs from 0.96 R to 1.2 R and is not extended: nothing is
    // painted inside or outside that ring.
    QRadialGradient halo(center, 1.2 * radius, center, 0.96 * radius);
    halo.setColorAt(0, rgba(96, 165, 250, 0.55));
    halo.setColorAt(0.45, rgba(59, 130, 246, 0.18));
    halo.setColorAt(1, rgba(29, 78, 216, 0));
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(center, 1.2 * radius, 1.2 * radius);
    ring.addEllipse(center, 0.96 * radius, 0.96 * radius);
    painter.fillPath(ring, halo);
}

void drawPins(QPainter& painter, const ShareCard::Input& input, QPointF center, double radius) {
    const double u = radius / 300;
    const double phi0 = input.center.latitude * degrees;
    const double sinPhi0 = std::sin(phi0);
    const double cosPhi0 = std::cos(phi0);

    struct Placed {
        QPointF at;
        QColor color;
    };
    std::vector<Placed> unvisited;
    std::vector<Placed> visited;
    for (const ShareCard::Pin& pin : input.pins) {
        const double phi = pin.point.latitude * degrees;
        const double delta = (pin.point.longitude - input.center.longitude) * degrees;
        // NaN fails this test too, so a pin without a position is skipped.
        if (!(cosPhi0 * std::cos(phi) * std::cos(delta) + sinPhi0 * std::sin(phi) > 0.02))
            continue;
        const QPointF at(center.x() + radius * std::cos(phi) * std::sin(delta),
                         center.y() - radius * (std::sin(phi) * cosPhi0 - std::cos(phi) * sinPhi0 * std::cos(delta)));
        (pin.visited ? visited : unvisited).push_back({at, colorOf(pin.colorHex, 1)});
    }

    painter.setPen(Qt::NoPen);
    for (const Placed& pin : unvisited) {
        QColor c = pin.color;
        c.setAlphaF(0.5);
        painter.setBrush(c);
        painter.drawEllipse(QRectF(pin.at.x() - 2.2 * u, pin.at.y() - 2.2 * u, 4.4 * u, 4.4 * u));
    }
    for (const Placed& pin : visited) {
        QRadialGradient glow(pin.at, 15 * u);
        QColor c = pin.color;
        c.setAlphaF(0.95f);
        glow.setColorAt(0, c);
        c.setAlphaF(0.35f);
        glow.setColorAt(0.35, c);
        c.setAlphaF(0);
        glow.setColorAt(1, c);
        painter.setBrush(glow);
        painter.drawEllipse(pin.at, 15 * u, 15 * u);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.95f));
        painter.drawEllipse(QRectF(pin.at.x() - 3 * u, pin.at.y() - 3 * u, 6 * u, 6 * u));
    }
}

} // namespace

QImage globeRaster(GeoPoint center, int scale, const EarthTexture* earth, double radius) {
    const int n = scale * static_cast<int>(std::trunc(2 * radius));
    if (n <= 0)
        return {};
    QImage raster(n, n, QImage::Format_RGBA8888_Premultiplied);
    if (raster.isNull())
        return {};
    raster.fill(Qt::transparent);

    const double a = n / 2.0;
    const double phi0 = center.latitude * degrees;
    const double sinPhi0 = std::sin(phi0);
    const double cosPhi0 = std::cos(phi0);
    // Fetched once: a scan line asked for on each band's thread would
    // check for a detach there.
    std::uint8_t* const pixels = raster.bits();
    const qsizetype stride = raster.bytesPerLine();
    const auto shadeRows = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            std::uint8_t* out = pixels + i * stride;
            const double y = (a - i - 0.5) / a;
            for (int j = 0; j < n; ++j, out += 4) {
                const double x = (j + 0.5 - a) / a;
                const double rho2 = x * x + y * y;
                if (rho2 > 1)
                    continue;
                const double rho = std::sqrt(rho2);
                const double z = std::sqrt(1 - rho2);

                double latitude = center.latitude;
                double longitude = center.longitude;
                if (rho > 1e-9) {
                    latitude = std::asin(std::clamp(z * sinPhi0 + (y * rho) * cosPhi0 / rho, -1.0, 1.0)) / degrees;
                    longitude = center.longitude + std::atan2(x * rho, rho * z * cosPhi0 - y * rho * sinPhi0) / degrees;
                    if (longitude > 180)
                        longitude -= 360;
                    else if (longitude < -180)
                        longitude += 360;
                }
                const EarthTexture::Color surface =
                    earth ? earth->sample(latitude, longitude) : graticule(latitude, longitude);

                // Light from the upper left and the front, plus a blue rim glow.
                const double d =
                    std::max(0.0, -0.45112923640537694 * x + 0.5513801778287941 * y + 0.7017565899639197 * z) * 0.85 +
                    0.32;
                const double t = std::pow(1 - z, 2.4);
                const double e = std::clamp((1 - rho) * a, 0.0, 1.0);
                out[0] = byte((t * 0.3 * 0.6 + d * surface.red) * 255 * e);
                out[1] = byte((t * 0.55 * 0.6 + d * surface.green) * 255 * e);
                out[2] = byte((t * 0.6 + d * surface.blue) * 255 * e);
                out[3] = byte(e * 255);
            }
        }
    };
    // Each pixel stands on its own, so bands of rows are shaded side by side:
    // a poster's globe has millions of pixels, each a few trigonometric calls.
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(1, n / 64));
    std::vector<std::jthread> helpers;
    for (int band = 1; band < bands; ++band) {
        const int first = n * band / bands, last = n * (band + 1) / bands;
        try {
            helpers.emplace_back(shadeRows, first, last);
        } catch (const std::system_error&) {
            shadeRows(first, last); // no thread to be had: this one does it
        }
    }
    shadeRows(0, n / bands);
    helpers.clear(); // joins them
    return raster;
}

void drawGlobe(QPainter& painter, const ShareCard::Input& input, int scale, const EarthTexture* earth, QPointF center,
               double radius) {
    drawHalo(painter, center, radius);

    const QImage raster = globeRaster(input.center, scale, earth, radius);
    if (!raster.isNull()) {
        // Drawn in device pixels so that each computed pixel lands on exactly
        // one pixel of the card.
        painter.save();
        painter.resetTransform();
        painter.drawImage(QRectF(scale * (center.x() - radius), scale * (center.y() - radius), scale * 2 * radius,
                                 scale * 2 * radius),
                          raster);
        painter.restore();
    }

    drawPins(painter, input, center, radius);
}

} // namespace sitemere::sharecard
