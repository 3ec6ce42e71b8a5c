/*
 * Paints count badges and cruise labels from cached pictures, and fades badges as they become
 * covered or uncovered. A change of the covered set starts a fade for each id that flipped; a
 * timer then asks for repaints until no fade is left, while paint() works out each opacity from
 * the clock. Pictures are made on first use and kept under a key of their content and pixel ratio,
 * so anything else that alters their look has to empty the cache.
 */
#include "Wayvista/globe/GlobeLabelPainter.h"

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
// Tested before a picture is added, so the cache peaks at 1001 pictures and is then emptied as a
// whole.
constexpr int imageCacheLimit = 1000;
// The count's pill: room around the digits, and a dark ink that white reads on
// over the brightest pins and ground.
constexpr double badgeInsetX = 5;
constexpr double badgeInsetY = 4;
const QColor badgeBacking(11, 18, 32, 200);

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
    // Half the width of the averaging window, in pixels: a radius of 2 at ratio 1 gives 1, a
    // window of 3 pixels; a radius of 3 at ratio 2 gives 3, a window of 7. At least 1, or there
    // would be no blur.
    const int box = std::max(1, int(std::lround(radius * source.devicePixelRatio() / 2)));
    std::vector<float> scratch(alpha.size());
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            // Turns a position along the current row or column into an index, so one loop serves
            // both directions.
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
                // Divided by the full window even at the border, so pixels beyond the image count
                // as transparent.
                scratch[at(i)] = sum / float(2 * box + 1);
            }
        }
        // The next pass reads what this one wrote; the old values left in `scratch` are all
        // overwritten.
        alpha.swap(scratch);
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    // Lets labelImage draw the content over the shadow in points, as it did on the layer.
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Black has zero in every colour channel, so the pixel is validly premultiplied at any
            // alpha.
            const int a = std::clamp(int(std::lround(alpha[size_t(y) * size_t(w) + size_t(x)] * opacity)), 0, 255);
            line[x] = qRgba(0, 0, 0, a);
        }
    }
    return shadow;
}

// A label's picture: `draw` paints the content inside `content` (in points);
// the picture leaves room around it for the shadow, which lies under it.
template <typename Draw>
QImage labelImage(QSizeF content, double dpr, double shadowRadius, double shadowOpacity, Draw draw) {
    // Three passes spread the shadow by three half windows, which the margin has to hold: for a
    // badge at ratio 1 that is 3 pixels within a margin of 5.
    const double margin = std::ceil(shadowRadius * 2) + 1;
    const QSize pixels(int(std::ceil((content.width() + 2 * margin) * dpr)),
                       int(std::ceil((content.height() + 2 * margin) * dpr)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The painter's block ends before the shadow is taken, so that the drawing on the layer is
        // finished when its pixels are read.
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
    // The size in points, not pixels. The margin is the same on every side, so centring the
    // picture centres its content.
    const QSizeF size = image.deviceIndependentSize();
    return QRectF(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height());
}

// Starts and ends with no speed: 0.25 gives 0.156, 0.5 gives 0.5, and 0 and 1 stay as they are.
double easeInOut(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

// The covered set is copied at the start, so badges already covered then are hidden at once
// instead of fading out.
GlobeLabelPainter::GlobeLabelPainter(GlobeController& controller, QObject* parent)
    : QObject(parent), m_controller(&controller), m_covered(controller.coveredLabels()) {
    setObjectName(QStringLiteral("globeOverlay"));
    m_clock.start();
    m_fadeTimer.setInterval(16);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        const double now = clockSeconds();
        // A finished fade can go, since badgeOpacity falls back to the settled value without one.
        std::erase_if(m_fades, [&](const auto& entry) { return now - entry.second.start >= fadeSeconds; });
        if (m_fades.empty())
            m_fadeTimer.stop();
        // Also sent when the last fade has just ended, so that the settled state gets painted.
        emit repaintNeeded();
    });
    connect(&controller, &GlobeController::coveredLabelsChanged, this, &GlobeLabelPainter::coveredChanged);
}

GlobeLabelPainter::~GlobeLabelPainter() = default;

QString GlobeLabelPainter::badgeText(int count) {
    return QLocale().toString(count);
}

QFont GlobeLabelPainter::badgeFont(int count) {
    QFont font = QApplication::font();
    font.setPixelSize(count <= 99 ? 12 : 11);
    font.setWeight(QFont::Bold);
    return font;
}

QFont GlobeLabelPainter::cruiseLabelFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::ExtraBold);
    return font;
}

double GlobeLabelPainter::badgeOpacity(int id) const {
    const double settled = m_covered.count(id) ? 0 : 1;
    const auto found = m_fades.find(id);
    if (found == m_fades.end())
        return settled;
    const Fade& fade = found->second;
    const double t = (clockSeconds() - fade.start) / fadeSeconds;
    if (!(t < 1))
        return settled;
    // Halfway through a fade from 1 to 0, at 0.125 seconds, this gives 0.5.
    return fade.from + (fade.to - fade.from) * easeInOut(std::max(t, 0.0));
}

void GlobeLabelPainter::coveredChanged() {
    if (!m_controller)
        return;
    const std::set<int>& covered = m_controller->coveredLabels();
    const bool animate = !platform::motion::reduceMotion();
    const double now = clockSeconds();
    std::vector<int> flipped;
    // Gives the ids found in just one of the two sets: {1, 2} against {2, 3} flips 1 and 3. Both
    // inputs must be sorted, which std::set ensures.
    std::set_symmetric_difference(m_covered.begin(), m_covered.end(), covered.begin(), covered.end(),
                                  std::back_inserter(flipped));
    for (int id : flipped) {
        // A fade starts from the opacity shown now, so a badge uncovered while still at 0.3 rises
        // from 0.3 without a jump. The right side is evaluated before the old fade is replaced.
        if (animate)
            m_fades[id] = {badgeOpacity(id), covered.count(id) ? 0.0 : 1.0, now};
        else
            m_fades.erase(id);
    }
    // Only after the loop, because badgeOpacity reads the old set to tell where each fade starts.
    m_covered = covered;
    if (!m_fades.empty() && !m_fadeTimer.isActive())
        m_fadeTimer.start();
    emit repaintNeeded();
}

// The reference points into the cache and holds only until the next picture is added or the cache
// is emptied, so use it at once.
const QImage& GlobeLabelPainter::badgeImage(int count, bool lit, double dpr) {
    const QString key = QStringLiteral("b%1/%2/%3").arg(count).arg(lit ? 1 : 0).arg(dpr);
    if (const auto found = m_images.constFind(key); found != m_images.constEnd())
        return *found;
    if (m_images.size() > imageCacheLimit)
        m_images.clear();
    const QString text = badgeText(count);
    const QFont font = badgeFont(count);
    const QFontMetricsF metrics(font);
    // Each count sits on its own dark pill, so two neighbouring counts never
    // read as one number; a single digit gets a round disc.
    const double height = std::ceil(metrics.capHeight() + 2 * badgeInsetY);
    const QSizeF size(std::max(std::ceil(metrics.horizontalAdvance(text) + 2 * badgeInsetX), height), height);
    QImage image = labelImage(size, dpr, badgeShadowRadius, badgeShadowOpacity, [&](QPainter& painter) {
        const QRectF pill(QPointF(0, 0), size);
        QPainterPath path;
        // Drawn in by half the rim's width, so that the rim stays inside the pill's size.
        path.addRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), height / 2 - 0.5, height / 2 - 0.5);
        painter.fillPath(path, badgeBacking);
        QColor rim(Qt::white);
        rim.setAlphaF(lit ? 0.7f : 0.35f);
        painter.strokePath(path, QPen(rim, 1));
        painter.setFont(font);
        QColor white(Qt::white);
        white.setAlphaF(lit ? 1.0f : 0.72f);
        painter.setPen(white);
        const double advance = metrics.horizontalAdvance(text);
        // The text is placed by its baseline and centred by the height of its capitals: in a pill
        // 20 high with capitals of 9 the baseline is at 14.5, leaving 5.5 above and below.
        painter.drawText(QPointF((size.width() - advance) / 2, (height + metrics.capHeight()) / 2), text);
    });
    return *m_images.insert(key, std::move(image));
}

void GlobeLabelPainter::setCruiseAccent(const QColor& colour) {
    if (colour == m_cruiseAccent)
        return;
    m_cruiseAccent = colour;
    m_images.clear(); // the cruise labels are drawn in the old colour
    emit repaintNeeded();
}

void GlobeLabelPainter::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit repaintNeeded();
}

const QImage& GlobeLabelPainter::cruiseLabelImage(const QString& text, double dpr) {
    // The first letter keeps these keys apart from the badges'. The text is appended after the
    // substitution, so a percent sign in it is left alone.
    const QString key = QStringLiteral("c%1/").arg(dpr) + text;
    if (const auto found = m_images.constFind(key); found != m_images.constEnd())
        return *found;
    if (m_images.size() > imageCacheLimit)
        m_images.clear();
    const QFont font = cruiseLabelFont();
    const QFontMetricsF metrics(font);
    // Room of 7 points at each side and 2 above and below, matched by the text's position further
    // down.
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

void GlobeLabelPainter::paint(QPainter& painter, double devicePixelRatio) {
    // Cleared before the early return, so a paint that draws nothing also reports nothing drawn.
    m_drawnBadges.clear();
    m_drawnCruiseLabels.clear();
    if (!m_shown || !m_controller || !m_controller->earthShown())
        return;
    painter.save();
    for (const ClusterLabel& label : m_controller->labels()) {
        const double opacity = badgeOpacity(label.id);
        // A fully covered badge is neither drawn nor listed among the drawn ones.
        if (!(opacity > 0))
            continue;
        const QImage& image = badgeImage(label.count, label.lit, devicePixelRatio);
        painter.setOpacity(opacity);
        painter.drawImage(placed(image, label.point), image);
        m_drawnBadges.push_back(label);
    }
    // The last badge may have left the painter at a partial opacity.
    painter.setOpacity(1);
    for (const CruiseLabel& label : m_controller->cruiseLabels()) {
        const QImage& image = cruiseLabelImage(label.text, devicePixelRatio);
        painter.drawImage(placed(image, label.point), image);
        m_drawnCruiseLabels.push_back(label);
    }
    painter.restore();
}

} // namespace wayvista
