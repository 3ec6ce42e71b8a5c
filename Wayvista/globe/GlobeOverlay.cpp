/*
 * Paints the count badges and cruise labels as ready-made pictures at points the controller
 * supplies. Controller signals lead to labelsMoved or coveredChanged, which only mark areas for
 * repainting; paintEvent then reads the controller's current labels and blits their pictures. The
 * pictures live in m_images, keyed by content and pixel ratio, so a label that merely moves is not
 * rendered again. Fading is shared state between m_covered, the settled situation, and m_fades,
 * the transitions under way, with m_fadeTimer asking for repaints until the last fade has ended.
 */
#include "Wayvista/globe/GlobeOverlay.h"

#include "Wayvista/globe/GlobeController.h"
#include "platform/motion/ReduceMotion.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace wayvista {

namespace {

constexpr double badgeShadowRadius = 2;
constexpr double badgeShadowOpacity = 0.8;
constexpr double cruiseShadowRadius = 3;
constexpr double cruiseShadowOpacity = 0.6;
constexpr int imageCacheLimit = 1000;

// Blurs the alpha of a premultiplied image with three box passes each way,
// close to a Gaussian of the given radius, and returns it as black at the
// given opacity.
QImage shadowOf(const QImage& source, double radius, double opacity) {
    const int w = source.width();
    const int h = source.height();
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = float(qAlpha(line[x]));
    }
    // The window reaches `box` device pixels to either side. A radius of 2 at pixel ratio 1 gives
    // 1, a 3-pixel window; a radius of 3 at ratio 2 gives 3, a 7-pixel window. The minimum of 1
    // keeps a small radius from meaning no blur.
    const int box = std::max(1, int(std::lround(radius * source.devicePixelRatio() / 2)));
    std::vector<float> scratch(alpha.size());
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> size_t {
                return horizontal ? size_t(l) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(l);
            };
            for (int i = 0; i < length; ++i) {
                float sum = 0;
                for (int k = -box; k <= box; ++k) {
                    const int j = i + k;
                    if (j >= 0 && j < length)
                        sum += alpha[at(j)];
                }
                // The divisor stays the full window width even where the window hangs over the
                // edge, so pixels outside the picture count as clear and the shadow thins out
                // there.
                scratch[at(i)] = sum / float(2 * box + 1);
            }
        }
        // The result becomes the next pass's input. The old values left in scratch do no harm,
        // since each pass writes every element.
        alpha.swap(scratch);
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a =
                std::clamp(int(std::lround(alpha[size_t(y) * size_t(w) + size_t(x)] * opacity)), 0, 255);
            // Black has zero colour channels at any alpha, so the pixel is already valid in the
            // premultiplied format.
            line[x] = qRgba(0, 0, 0, a);
        }
    }
    return shadow;
}

// A label's picture: `draw` paints the content inside `content` (in points);
// the picture leaves room around it for the shadow, which lies under it.
template <typename Draw>
QImage labelImage(QSizeF content, double dpr, double shadowRadius, double shadowOpacity, Draw draw) {
    // Room for the blur to run out inside the picture: a radius of 2 gives 5 points on each side,
    // a radius of 3 gives 7, while the three passes reach roughly one and a half radii.
    const double margin = std::ceil(shadowRadius * 2) + 1;
    const QSize pixels(int(std::ceil((content.width() + 2 * margin) * dpr)),
                       int(std::ceil((content.height() + 2 * margin) * dpr)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before shadowOf reads the layer's pixels.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(margin, margin);
        draw(painter);
    }
    QImage result = shadowOf(layer, shadowRadius, shadowOpacity);
    QPainter painter(&result);
    painter.drawImage(QPointF(0, 0), layer);
    return result;
}

// Where a picture made by labelImage goes so that its content is centred on `point`.
QRectF placed(const QImage& image, QPointF point) {
    // The size is in points, not pixels: a picture 44 pixels wide at ratio 2 is 22 points wide and
    // starts 11 points left of `point`. The margins are equal on opposite sides, so centring the
    // picture centres its content.
    const QSizeF size = image.deviceIndependentSize();
    return QRectF(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height());
}

// Starts and ends with zero slope: 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. Callers
// keep t within 0 to 1.
double easeInOut(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

// Starting from the controller's present covered set means that badges already covered are hidden
// from the outset instead of fading out.
GlobeOverlay::GlobeOverlay(GlobeController& controller, QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_covered(controller.coveredLabels()) {
    setObjectName(QStringLiteral("globeOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_clock.start();
    m_fadeTimer.setInterval(16);
    // The badges wait for the globe they label.
    connect(&controller, &GlobeController::earthShownChanged, this, qOverload<>(&QWidget::update));
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        const double now = clockSeconds();
        // Once its fade is dropped, a badge takes its settled opacity. The repaint below is also
        // requested on the tick that stops the timer, so that the final 0 or 1 reaches the screen.
        std::erase_if(m_fades, [&](const auto& entry) { return now - entry.second.start >= fadeSeconds; });
        if (m_fades.empty())
            m_fadeTimer.stop();
        update(labelRegion());
    });
    connect(&controller, &GlobeController::labelsChanged, this, &GlobeOverlay::labelsMoved);
    connect(&controller, &GlobeController::cruiseLabelsChanged, this, &GlobeOverlay::labelsMoved);
    connect(&controller, &GlobeController::coveredLabelsChanged, this, &GlobeOverlay::coveredChanged);
}

QString GlobeOverlay::badgeText(int count) {
    return QLocale().toString(count);
}

QFont GlobeOverlay::badgeFont(int count) {
    QFont font = QApplication::font();
    font.setPixelSize(count <= 99 ? 12 : 11);
    font.setWeight(QFont::Bold);
    return font;
}

QFont GlobeOverlay::cruiseLabelFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::ExtraBold);
    return font;
}

double GlobeOverlay::badgeOpacity(int id) const {
    const double settled = m_covered.count(id) ? 0 : 1;
    const auto found = m_fades.find(id);
    if (found == m_fades.end())
        return settled;
    const Fade& fade = found->second;
    const double t = (clockSeconds() - fade.start) / fadeSeconds;
    // A fade past its end counts as settled even if the timer has not yet removed it.
    if (!(t < 1))
        return settled;
    return fade.from + (fade.to - fade.from) * easeInOut(std::max(t, 0.0));
}

void GlobeOverlay::coveredChanged() {
    if (!m_controller)
        return;
    const std::set<int>& covered = m_controller->coveredLabels();
    const bool animate = !platform::motion::reduceMotion();
    const double now = clockSeconds();
    std::vector<int> flipped;
    // Yields the ids in exactly one of the two sets, those whose state changed: {1, 2} against {2,
    // 3} gives 1 and 3. Both ranges must be sorted, which std::set ensures.
    std::set_symmetric_difference(m_covered.begin(), m_covered.end(), covered.begin(), covered.end(),
                                  std::back_inserter(flipped));
    for (int id : flipped) {
        // The fade starts at the opacity shown now, so a badge uncovered halfway through fading
        // out rises from 0.5 without a jump. badgeOpacity still needs the old m_covered here,
        // which is why that is replaced only after the loop.
        if (animate)
            m_fades[id] = {badgeOpacity(id), covered.count(id) ? 0.0 : 1.0, now};
        else
            m_fades.erase(id);
    }
    m_covered = covered;
    if (!m_fades.empty() && !m_fadeTimer.isActive())
        m_fadeTimer.start();
    update(labelRegion());
}

const QImage& GlobeOverlay::badgeImage(int count, bool lit) {
    const double dpr = devicePixelRatioF();
    const QString key = QStringLiteral("b%1/%2/%3").arg(count).arg(lit ? 1 : 0).arg(dpr);
    if (const auto found = m_images.constFind(key); found != m_images.constEnd())
        return *found;
    // Emptying the whole cache bounds its memory without tracking use. The returned reference
    // points into the hash, so it must be used before another picture is requested, which may
    // clear or rehash it.
    if (m_images.size() > imageCacheLimit)
        m_images.clear();
    const QString text = badgeText(count);
    const QFont font = badgeFont(count);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    QImage image = labelImage(size, dpr, badgeShadowRadius, badgeShadowOpacity, [&](QPainter& painter) {
        painter.setFont(font);
        QColor white(Qt::white);
        white.setAlphaF(lit ? 1.0f : 0.72f);
        painter.setPen(white);
        // drawText takes the baseline, so the ascent puts the top of the text line at 0.
        painter.drawText(QPointF(0, metrics.ascent()), text);
    });
    return *m_images.insert(key, std::move(image));
}

void GlobeOverlay::setCruiseAccent(const QColor& colour) {
    if (colour == m_cruiseAccent)
        return;
    m_cruiseAccent = colour;
    m_images.clear(); // the cruise labels are drawn in the old colour
    update();
}

const QImage& GlobeOverlay::cruiseLabelImage(const QString& text) {
    const double dpr = devicePixelRatioF();
    // The text is appended after arg has run, so a percent sign in it is not taken for a
    // placeholder. The accent colour is not in the key, hence setCruiseAccent must empty the
    // cache.
    const QString key = QStringLiteral("c%1/").arg(dpr) + text;
    if (const auto found = m_images.constFind(key); found != m_images.constEnd())
        return *found;
    if (m_images.size() > imageCacheLimit)
        m_images.clear();
    const QFont font = cruiseLabelFont();
    const QFontMetricsF metrics(font);
    // Padding of 7 points at each side and 2 above and below: text measuring 40 by 14 gives a
    // capsule of 54 by 18, whose corner radius of 9 makes the ends half circles.
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * 7, metrics.height() + 2 * 2);
    QImage image = labelImage(size, dpr, cruiseShadowRadius, cruiseShadowOpacity, [&](QPainter& painter) {
        const QRectF capsule(QPointF(0, 0), size);
        QPainterPath path;
        path.addRoundedRect(capsule, size.height() / 2, size.height() / 2);
        painter.fillPath(path, m_cruiseAccent);
        QColor edge(Qt::white);
        edge.setAlphaF(0.9f);
        painter.strokePath(path, QPen(edge, 1));
        painter.setFont(font);
        painter.setPen(QColor(11, 23, 52));
        painter.drawText(QPointF(7, 2 + metrics.ascent()), text);
    });
    return *m_images.insert(key, std::move(image));
}

// Needs each picture's size, so it renders those not yet cached. Rectangles are rounded outwards
// to whole points, so that no partly covered edge is missed in a repaint.
QRegion GlobeOverlay::labelRegion() {
    QRegion region;
    if (!m_controller)
        return region;
    for (const ClusterLabel& label : m_controller->labels())
        region += placed(badgeImage(label.count, label.lit), label.point).toAlignedRect();
    for (const CruiseLabel& label : m_controller->cruiseLabels())
        region += placed(cruiseLabelImage(label.text), label.point).toAlignedRect();
    return region;
}

void GlobeOverlay::labelsMoved() {
    const QRegion now = labelRegion();
    // The old region must be included to wipe labels from where they were, so m_drawn is replaced
    // only afterwards.
    update(m_drawn.united(now));
    m_drawn = now;
}

void GlobeOverlay::paintEvent(QPaintEvent*) {
    if (!m_controller || !m_controller->earthShown())
        return;
    QPainter painter(this);
    for (const ClusterLabel& label : m_controller->labels()) {
        const double opacity = badgeOpacity(label.id);
        if (!(opacity > 0))
            continue;
        const QImage& image = badgeImage(label.count, label.lit);
        painter.setOpacity(opacity);
        painter.drawImage(placed(image, label.point), image);
    }
    // The last badge may have left a partial opacity on the painter. The cruise labels come second
    // and so lie over the badges.
    painter.setOpacity(1);
    for (const CruiseLabel& label : m_controller->cruiseLabels()) {
        const QImage& image = cruiseLabelImage(label.text);
        painter.drawImage(placed(image, label.point), image);
    }
}

} // namespace wayvista
