// The textures of the seasonal scenes. Their recipes place things with the
// origin at the bottom left and y up, so each is drawn under a transform
// that flips the canvas: the heart's tip then points down and the burst
// rays sag downwards in the finished image, whose first row is its top.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/HeartOutline.h"
#include "Wayvista/seasons/SeasonArt.h"
#include "Wayvista/texture/TextureDrawing.h"

namespace wayvista {

namespace {

constexpr char32_t luckGlyph = U'\U0000798F'; // 福, good fortune

// Runs `draw` with a painter whose origin is the canvas's bottom left, y up.
template <typename Draw>
QImage drawFlipped(int width, int height, Draw draw) {
    QImage image = texture::canvas(width, height);
    if (image.isNull())
        return image;
    {
        // The painter lives in its own scope so that it has finished with the image before
        // texture::finished receives it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scale acts on a point first and the shift second, so y lands at height − y: the
        // twinkle's upper tip at 62.4 of 64 ends up 1.6 pixels below the top edge. Swapping the
        // two calls would push the drawing off the canvas.
        painter.translate(0, height);
        painter.scale(1, -1);
        draw(painter);
    }
    return texture::finished(image);
}

void gradient(QPainter& painter, QPointF centre, double radius, const std::vector<std::pair<double, QColor>>& stops) {
    texture::radialGradient(painter, centre, 0, radius, stops);
}

// A Gaussian blur of a premultiplied image, in place; sigma in pixels.
void blur(QImage& image, double sigma) {
    // Three sigmas either side hold nearly the whole bell curve: sigma 3 gives radius 9 and a
    // kernel of 19 weights. Sigma must be above zero, as the weights divide by its square.
    const int radius = int(std::ceil(sigma * 3));
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 keep an evenly filled area at its own brightness.
    for (double& k : kernel)
        k /= sum;
    const int w = image.width(), h = image.height();
    std::vector<double> line;
    // A Gaussian splits into a row pass and a column pass, so sigma 3 costs 2 × 19 samples a pixel
    // instead of 19 × 19.
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        // Results for a whole row or column wait here, because its original pixels are still
        // needed while their neighbours are being summed.
        line.assign(std::size_t(length) * 4, 0);
        for (int l = 0; l < lines; ++l) {
            // Reads the image as 32-bit pixels, so the caller has to convert it to such a format
            // first, as drawHeart does.
            auto pixel = [&](int i) -> QRgb& {
                const int x = horizontal ? i : l, y = horizontal ? l : i;
                return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            };
            for (int i = 0; i < length; ++i) {
                double acc[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    // Samples beyond the edge are skipped without rescaling the rest, which makes
                    // the outside count as transparent and lets shapes fade towards the border.
                    if (j < 0 || j >= length)
                        continue;
                    const QRgb p = pixel(j);
                    const double weight = kernel[std::size_t(k + radius)];
                    acc[0] += qRed(p) * weight;
                    acc[1] += qGreen(p) * weight;
                    acc[2] += qBlue(p) * weight;
                    acc[3] += qAlpha(p) * weight;
                }
                for (int c = 0; c < 4; ++c)
                    line[std::size_t(i) * 4 + std::size_t(c)] = acc[c];
            }
            for (int i = 0; i < length; ++i) {
                auto channel = [&](int c) {
                    return std::clamp(int(std::lround(line[std::size_t(i) * 4 + std::size_t(c)])), 0, 255);
                };
                const int alpha = channel(3);
                // In a premultiplied pixel no colour may exceed alpha; the minimum keeps that true
                // after the channels are rounded separately.
                pixel(i) =
                    qRgba(std::min(channel(0), alpha), std::min(channel(1), alpha), std::min(channel(2), alpha), alpha);
            }
        }
    };
    // The second pass works on the first one's output; both are needed for a round blur.
    pass(true);
    pass(false);
}

QImage drawTwinkle() {
    return drawFlipped(64, 64, [](QPainter& painter) {
        // The glow goes down first so that the opaque star stays crisp on top of it.
        gradient(painter, {32, 32}, 32,
                 {{0, artColor(1, 1, 1, 0.75)}, {0.3, artColor(1, 0.9, 0.6, 0.18)}, {1, artColor(1, 0.9, 0.6, 0)}});
        QPainterPath star;
        // The tips lie 30.4 from the centre at 32, and the control points just 4.16 off it on both
        // axes (36.16 and 27.84). That pulls the sides inwards and makes the four points thin.
        star.moveTo(32, 62.4);
        star.quadTo(36.16, 36.16, 62.4, 32);
        star.quadTo(36.16, 27.84, 32, 1.6);
        star.quadTo(27.84, 27.84, 1.6, 32);
        star.quadTo(27.84, 36.16, 32, 62.4);
        star.setFillRule(Qt::WindingFill);
        painter.fillPath(star, artColor(1, 1, 1, 1));
    });
}

QImage drawSnowflake() {
    return drawFlipped(64, 64, [](QPainter& painter) {
        // The glow ends at 19.84, well short of the arms' 28.8, so the arm tips stand out clear of
        // it.
        gradient(painter, {32, 32}, 19.84,
                 {{0, artColor(1, 1, 1, 0.95)}, {0.35, artColor(0.92, 0.96, 1, 0.5)}, {1, artColor(0.9, 0.95, 1, 0)}});
        QPainterPath arms;
        auto line = [&arms](QPointF from, double length, double angle) {
            arms.moveTo(from);
            arms.lineTo(from.x() + length * std::cos(angle), from.y() + length * std::sin(angle));
        };
        // Six arms 60 degrees apart, with a pair of twigs at 17.6 along each, leaning 0.6 radians
        // to either side. An arm tip reaches 32 + 28.8 = 60.8, and half the pen width brings it to
        // 61.9, inside the 64-pixel canvas.
        for (int i = 0; i < 6; ++i) {
            const double a = i * std::numbers::pi / 3;
            line({32, 32}, 28.8, a);
            const QPointF branch(32 + 17.6 * std::cos(a), 32 + 17.6 * std::sin(a));
            line(branch, 7.04, a - 0.6);
            line(branch, 7.04, a + 0.6);
        }
        QPen pen(artColor(1, 1, 1, 0.85), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        // Stroking the arms as one path lays the translucent white down once, where separate
        // strokes would build up at the crossings.
        painter.strokePath(arms, pen);
    });
}

QImage drawSoftDot() {
    return drawFlipped(32, 32, [](QPainter& painter) {
        // Alpha is down to a quarter at half the radius and reaches zero at the canvas edge, so no
        // square outline shows.
        gradient(painter, {16, 16}, 16,
                 {{0, artColor(1, 1, 1, 1)},
                  {0.2, artColor(1, 1, 1, 0.85)},
                  {0.5, artColor(1, 1, 1, 0.25)},
                  {1, artColor(1, 1, 1, 0)}});
    });
}

// The heart outline 39.68 pixels wide, centred in the 64-pixel sprite.
QPainterPath heartPath() {
    // Scales the outline by 39.68 and moves its origin to (32, 32): a point at x = 0.5 lands at 32
    // + 19.84 = 51.84.
    return QTransform(39.68, 0, 0, 39.68, 32, 32).map(heartOutline());
}

QImage drawHeart() {
    // The soft pink halo is the heart's own shape, blurred, under the heart.
    QImage halo =
        drawFlipped(64, 64, [](QPainter& painter) { painter.fillPath(heartPath(), artColor(1, 0.6, 0.75, 0.9)); });
    if (halo.isNull())
        return halo;
    // blur addresses 32-bit premultiplied pixels directly, so the conversion has to come before
    // it.
    halo = halo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blur(halo, 3);
    QImage image = texture::canvas(64, 64);
    if (image.isNull())
        return image;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The halo was already flipped when it was drawn, so it is copied before this painter is
        // flipped; after the flip it would land upside down and no longer match the heart.
        painter.drawImage(0, 0, halo);
        painter.translate(0, 64);
        painter.scale(1, -1);
        painter.fillPath(heartPath(), artColor(1, 0.82, 0.88, 1));
    }
    return texture::finished(image);
}

QImage drawMoon() {
    return drawFlipped(512, 256, [](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 512, 256), artColor(1, 0.62, 0.22, 1));
        for (int i = 0; i < 14; ++i) {
            // Each quantity has its own key, so position and size vary independently and the
            // layout repeats on every run. The height stays between 0.2 and 0.8 of the map, or
            // 51.2 to 204.8 pixels, away from its top and bottom edges.
            const QPointF centre(unitRandom(i, 71) * 512, (unitRandom(i, 72) * 0.6 + 0.2) * 256);
            // Radii run from 18 up to just under 52 pixels, giving broad, faint patches beneath
            // the smaller craters.
            const double radius = unitRandom(i, 73) * 34 + 18;
            gradient(painter, centre, radius,
                     {{0, artColor(0.82, 0.38, 0.1, 0.55)}, {1, artColor(0.82, 0.38, 0.1, 0)}});
        }
        QPen rim(artColor(1, 0.8, 0.45, 0.3), 1.4);
        for (int i = 0; i < 26; ++i) {
            // Craters use a separate range of keys, so they do not follow the patches, and may lie
            // nearer the poles, from 0.12 to 0.88 of the height.
            const QPointF centre(unitRandom(i, 81) * 512, (unitRandom(i, 82) * 0.76 + 0.12) * 256);
            const double r = unitRandom(i, 83) * 9 + 3;
            // The disc is given by its diameter, whereas drawEllipse below takes radii, hence 2 *
            // r here and r there.
            texture::fillDisc(painter, centre, 2 * r, artColor(0.85, 0.42, 0.12, 0.32));
            painter.setPen(rim);
            painter.setBrush(Qt::NoBrush);
            // With y up, the offset moves the rim slightly up and to the right of the dark disc,
            // which reads as a lit edge.
            painter.drawEllipse(centre + QPointF(0.7, 1.2), r, r);
        }
    });
}

QImage drawLantern() {
    QImage image = drawFlipped(512, 256, [](QPainter& painter) {
        QLinearGradient body(0, 0, 0, 256);
        body.setColorAt(0, artColor(0.62, 0.04, 0.05, 1));
        body.setColorAt(0.5, artColor(0.95, 0.16, 0.1, 1));
        body.setColorAt(1, artColor(0.62, 0.04, 0.05, 1));
        painter.fillRect(QRectF(0, 0, 512, 256), body);

        QPainterPath ribs;
        // Ribs run from 0 to 480. One at 512 is left out because that edge meets x = 0 when the
        // skin wraps round, and the spacing across the seam is 32 as well.
        for (int x = 0; x < 512; x += 32) {
            ribs.moveTo(x, 0);
            ribs.lineTo(x, 256);
        }
        painter.strokePath(ribs, QPen(artColor(0.45, 0.02, 0.03, 0.55), 3));

        // The gold bands are painted after the ribs so that they cover the rib ends; the upper one
        // starts at 242 because 242 + 14 = 256.
        painter.fillRect(QRectF(0, 0, 512, 14), artColor(0.98, 0.74, 0.25, 1));
        painter.fillRect(QRectF(0, 242, 512, 14), artColor(0.98, 0.74, 0.25, 1));

        // Centres at a quarter and three quarters of the width put the two diamonds on opposite
        // sides of the wrapped lantern.
        for (const double x : {128.0, 384.0}) {
            QPainterPath diamond;
            diamond.moveTo(x, 220);
            diamond.lineTo(x + 80, 128);
            diamond.lineTo(x, 36);
            diamond.lineTo(x - 80, 128);
            diamond.closeSubpath();
            painter.strokePath(diamond, QPen(artColor(1, 0.8, 0.32, 0.9), 5));
        }
    });
    if (image.isNull())
        return image;
    // Text is drawn upright in the image's own (y down) coordinates, centred
    // on the glyph's drawn outline rather than its typographic box.
    const std::optional<QFont> font = lanternGlyphFont(120);
    if (!font)
        return image; // a plain lantern, without the glyph
    QPainterPath glyph;
    // The glyph is laid out at the origin first, since its drawn outline has to be known before it
    // can be centred.
    glyph.addText(0, 0, *font, QString::fromUcs4(&luckGlyph, 1));
    const QPointF middle = glyph.boundingRect().center();
    // Conversion gives the second painter a premultiplied canvas whatever format the finished
    // image has.
    QImage canvas = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // If the outline's centre were (60, −45), the shift would be 68 and 173, bringing it to
        // (128, 128). The diamonds are centred at y = 128, which the flip maps to itself, so the
        // glyph sits inside them without being flipped.
        for (const double x : {128.0, 384.0})
            painter.fillPath(glyph.translated(x - middle.x(), 128 - middle.y()), artColor(1, 0.84, 0.36, 1));
    }
    return texture::finished(canvas);
}

} // namespace

// The language guarantees that a function's static is initialised once even when threads call
// together, which matters because scenes can be made on pool threads. A null result is kept too: a
// failed drawing is not tried again. The getters below work the same way.
const QImage& twinkleImage() {
    static const QImage image = drawTwinkle();
    return image;
}

const QImage& snowflakeImage() {
    static const QImage image = drawSnowflake();
    return image;
}

const QImage& softDotImage() {
    static const QImage image = drawSoftDot();
    return image;
}

const QImage& heartImage() {
    static const QImage image = drawHeart();
    return image;
}

const QImage& moonImage() {
    static const QImage image = drawMoon();
    return image;
}

// The font search is part of the first drawing, so its outcome, with or without the glyph, holds
// for the rest of the run.
const QImage& lanternImage() {
    static const QImage image = drawLantern();
    return image;
}

// The seed and the two numbers after it serve as hash keys for angle, reach and droop. Seeds fewer
// than three apart therefore share some of their number sequences.
QImage burstImage(int rays, int seed, double red, double green, double blue) {
    return drawFlipped(256, 256, [=](QPainter& painter) {
        gradient(painter, {128, 128}, 57.6,
                 {{0, artColor(1, 1, 1, 0.9)},
                  {0.25, artColor(red, green, blue, 0.35)},
                  {1, artColor(red, green, blue, 0)}});
        for (int i = 0; i < rays; ++i) {
            // Rays are spread evenly and then shifted by up to 0.08 radians either way. The
            // division by rays is reached only when rays is positive, as the loop does not run
            // otherwise.
            const double a = double(i) / rays * 2 * std::numbers::pi + (2 * unitRandom(i, seed) - 1) * 0.08;
            const double reach = unitRandom(i, seed + 1) * 0.18 + 0.78;
            const double droop = unitRandom(i, seed + 2) * 0.06;
            // Starting at 2 leaves the centre to the glow. The last dot is at most 10/11 × 0.96,
            // or about 0.87 of the half width, so even with its droop and radius it stays on the
            // canvas.
            for (int j = 2; j <= 10; ++j) {
                const int n = j - 2;
                const double q = j / 11.0 * reach;
                // The droop grows with the square of the distance, so a ray leaves the centre
                // nearly straight and bends down towards its end.
                const QPointF at(128 + 128 * std::cos(a) * q, 128 + 128 * (std::sin(a) * q - droop * q * q));
                // Dots start 0.35 lighter than the burst's colour and approach it outwards; at the
                // last one e is about 0.04. The sums are capped at 1 to stay valid components.
                const double e = 0.35 * (1 - n / 9.0);
                const QColor color =
                    artColor(std::min(red + e, 1.0), std::min(green + e, 1.0), std::min(blue + e, 1.0), 1 - n / 10.0);
                // Along a ray the diameter shrinks from 7.2 to 3.68 pixels while alpha falls from
                // 1 to 0.2.
                texture::fillDisc(painter, at, 2 * (3.6 - 0.22 * n), color);
            }
        }
    });
}

std::optional<QFont> lanternGlyphFont(int pixelSize) {
    // Families known to carry the glyph come first; then any family that
    // fontconfig lists for Simplified Chinese.
    QStringList families{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                         QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                         QStringLiteral("Droid Sans Fallback")};
    families += QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& family : families) {
        // Qt quietly substitutes another font for a missing family, so such names are passed over
        // before a QFont is made.
        if (!QFontDatabase::hasFamily(family))
            continue;
        QFont font(family);
        // A size in pixels keeps the glyph in proportion to the texture whatever the screen's
        // resolution.
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::DemiBold);
        // Without merging, the metrics answer for this family alone, not
        // for whatever fallback font would fill in the glyph.
        font.setStyleStrategy(QFont::NoFontMerging);
        if (QFontMetrics(font).inFontUcs4(luckGlyph))
            return font;
    }
    return std::nullopt;
}

} // namespace wayvista
