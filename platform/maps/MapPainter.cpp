#include "platform/maps/MapPainter.h"

#include "platform/maps/RingClipping.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform::maps::painting {

namespace {

// At most this many names are written, so that a map stays readable.
constexpr int maximumLabels = 28;
// Labels looked at before giving up on fitting more.
constexpr int labelCandidates = 400;
// How far, in points, a leading name may stand off its dot.
constexpr double maximumStandOff = 150;
// Farther off the view, in points, than a lake's shore line reaches into it.
constexpr double shoreReach = 8;

QColor outlineColor(MapOutline::Kind kind) {
    return kind == MapOutline::Kind::country ? QColor(255, 255, 255, 200) : QColor(255, 255, 255, 95);
}

// The copies of the world, as multiples of 360° of longitude, that the
// visible box touches.
std::pair<int, int> worldCopies(const QRectF& visible) {
    return {static_cast<int>(std::floor((visible.left() + 180.0) / 360.0)),
            static_cast<int>(std::floor((visible.right() + 180.0) / 360.0))};
}

void paintTexture(QPainter& painter, const MapProjection& projection, const QImage& texture, const QRectF& visible) {
    const double texelsPerDegreeX = texture.width() / 360.0;
    const double texelsPerDegreeY = texture.height() / 180.0;
    // Texture pixels to degrees.
    const QTransform texelsToDegrees(1.0 / texelsPerDegreeX, 0, 0, -1.0 / texelsPerDegreeY, -180.0, 90.0);
    const auto [first, last] = worldCopies(visible);
    for (int copy = first; copy <= last; ++copy) {
        const double west = std::max(visible.left() - 360.0 * copy, -180.0);
        const double east = std::min(visible.right() - 360.0 * copy, 180.0);
        const double north = std::min(visible.bottom(), 90.0);
        const double south = std::max(visible.top(), -90.0);
        if (west >= east || south >= north)
            continue;
        // Whole texels, one extra on each side, so that neighbouring copies
        // meet without a seam and smoothing has its neighbours.
        const double left = std::max(0.0, std::floor((west + 180.0) * texelsPerDegreeX) - 1);
        const double right = std::min<double>(texture.width(), std::ceil((east + 180.0) * texelsPerDegreeX) + 1);
        const double top = std::max(0.0, std::floor((90.0 - north) * texelsPerDegreeY) - 1);
        const double bottom = std::min<double>(texture.height(), std::ceil((90.0 - south) * texelsPerDegreeY) + 1);
        const QRectF source(left, top, right - left, bottom - top);
        painter.setTransform(texelsToDegrees * projection.degreesToView(copy));
        painter.drawImage(source, texture, source);
    }
    painter.resetTransform();
}

void paintWater(QPainter& painter, const MapProjection& projection, const MapLayers& layers, const QRectF& visible,
                const QSizeF& size) {
    // Each ring is cut to the view and a margin wider than the shore line:
    // a great lake seen close up is neither filled nor stroked whole, and the
    // painter, which keeps its working buffers as large as the largest path
    // it was given for as long as the window lasts, keeps less.
    const QRectF reach = QRectF(QPointF(0, 0), size).adjusted(-shoreReach, -shoreReach, shoreReach, shoreReach);
    QPainterPath water;
    water.setFillRule(Qt::OddEvenFill);
    const auto [first, last] = worldCopies(visible);
    for (int copy = first; copy <= last; ++copy) {
        const QRectF shown = visible.translated(-360.0 * copy, 0);
        const QTransform toView = projection.degreesToView(copy);
        for (const MapLayers::WaterRing& lake : layers.water()) {
            if (!lake.bounds.intersects(shown))
                continue;
            const QPolygonF near = clippedRing(toView.map(lake.ring), reach);
            if (near.size() >= 3) {
                water.addPolygon(near);
                water.closeSubpath();
            }
        }
    }
    if (water.isEmpty())
        return;
    painter.fillPath(water, waterColor());
    QPen shore(shoreColor(), 1.2);
    shore.setCosmetic(true);
    shore.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(water, shore);
}

void paintOutlines(QPainter& painter, const MapProjection& projection, const MapLayers& layers, const QRectF& visible,
                   MapOutline::Kind kind) {
    // The coarsest detail that drops no step longer than a point on screen.
    const double degreesPerPoint = projection.metresPerPixel() / MapProjection::metresPerDegree;
    int level = 0;
    while (level + 1 < MapLayers::detailLevels && MapLayers::detailTolerance(level + 1) <= degreesPerPoint)
        ++level;
    const std::vector<OutlineChunk>& chunks = layers.outlineChunks(level);

    const auto [first, last] = worldCopies(visible);
    {
        // One point wide: wider cosmetic lines leave the raster engine's fast path.
        QPen pen(outlineColor(kind), 1);
        pen.setCosmetic(true);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (int copy = first; copy <= last; ++copy) {
            const QRectF shown = visible.translated(-360.0 * copy, 0);
            const QTransform toView = projection.degreesToView(copy);
            // One buffer for every chunk: the points are kept in single
            // precision and widened here.
            QPolygonF onScreen;
            for (const OutlineChunk& chunk : chunks) {
                if (chunk.kind != kind || !chunk.bounds().intersects(shown))
                    continue;
                onScreen.clear();
                for (const OutlinePoint& point : layers.points(chunk))
                    onScreen.append(toView.map(point.toPointF()));
                painter.drawPolyline(onScreen);
            }
        }
    }
}

QString unitText(double value, const QString& unit) {
    return QLocale().toString(value, 'g', 6) + QLatin1Char(' ') + unit;
}

} // namespace

QColor seaColor() {
    return QColor(14, 33, 58);
}

QColor waterColor() {
    return QColor(22, 52, 92);
}

QColor shoreColor() {
    return QColor(150, 200, 240, 220);
}

void paintBase(QPainter& painter, const MapProjection& projection, const QSizeF& size, const MapLayers* layers) {
    painter.fillRect(QRectF(QPointF(0, 0), size), seaColor());
    if (!layers)
        return;
    const QRectF visible = projection.visibleDegrees();
    painter.save();
    if (!layers->texture().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintTexture(painter, projection, layers->texture(), visible);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintOutlines(painter, projection, *layers, visible, MapOutline::Kind::state);
    paintWater(painter, projection, *layers, visible, size);
    paintOutlines(painter, projection, *layers, visible, MapOutline::Kind::country);
    painter.restore();
}

QFont labelFont(QFont base) {
    base.setPixelSize(12);
    base.setWeight(QFont::DemiBold);
    return base;
}

LabelPlacer::LabelPlacer(const MapProjection& projection, const QSizeF& size, const MapLayers& layers,
                         const QFont& font)
    : m_projection(projection), m_view(QPointF(0, 0), size), m_font(labelFont(font)) {
    for (const MapLabel& label : layers.labelsIn(projection.visibleDegrees(), labelCandidates)) {
        if (m_view.contains(projection.point({label.latitude, label.longitude})))
            m_candidates.push_back(label);
    }
    m_tried.assign(m_candidates.size(), false);
}

void LabelPlacer::placeNear(const Coordinate& point, double kilometres, std::vector<QRectF>& taken) {
    const double metresPerDegree = MapProjection::metresPerDegree;
    const double across = std::cos(point.latitude * 3.14159265358979323846 / 180.0);
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const MapLabel& label = m_candidates[i];
        const double north = (label.latitude - point.latitude) * metresPerDegree;
        const double east = normalizedLongitude(label.longitude - point.longitude) * metresPerDegree * across;
        if (m_tried[i] || std::hypot(north, east) > kilometres * 1000)
            continue;
        m_tried[i] = true;
        place(label, taken, true);
        return;
    }
}

void LabelPlacer::placeLeading(std::vector<QRectF>& taken, int count) {
    for (; count > 0 && m_next < m_candidates.size(); ++m_next) {
        if (m_tried[m_next])
            continue;
        m_tried[m_next] = true;
        place(m_candidates[m_next], taken, true);
        --count;
    }
}

void LabelPlacer::placeRest(std::vector<QRectF>& taken) {
    for (; m_next < m_candidates.size() && int(m_placed.size()) < maximumLabels; ++m_next) {
        if (m_tried[m_next])
            continue;
        m_tried[m_next] = true;
        place(m_candidates[m_next], taken, false);
    }
}

bool LabelPlacer::place(const MapLabel& label, std::vector<QRectF>& taken, bool mayStandOff) {
    const QFontMetricsF metrics(m_font);
    const double lineHeight = metrics.height() + 4;
    const QPointF at = m_projection.point({label.latitude, label.longitude});
    const auto crowded = [&taken](const QRectF& box) {
        return std::any_of(taken.begin(), taken.end(), [&](const QRectF& other) { return other.intersects(box); });
    };
    const auto fits = [&](const QRectF& candidate) { return m_view.contains(candidate) && !crowded(candidate); };
    // The layers outlive the placer's use: the name is read in place.
    const QString name = QString::fromRawData(label.name.data(), label.name.size());
    const auto box = [&](double width, int side) {
        // The name sits to the right of its dot, or where pins or other
        // names leave room: left, above, below.
        switch (side) {
        case 0:
            return QRectF(at.x() - 4, at.y() - lineHeight / 2, width + 12, lineHeight);
        case 1:
            return QRectF(at.x() - width - 8, at.y() - lineHeight / 2, width + 12, lineHeight);
        case 2:
            return QRectF(at.x() - width / 2 - 4, at.y() - lineHeight - 2, width + 8, lineHeight);
        default:
            return QRectF(at.x() - width / 2 - 4, at.y() + 2, width + 8, lineHeight);
        }
    };
    const auto baselineIn = [&](const QRectF& placed, double width, int side) {
        const double left = side == 0 ? at.x() + 6 : side == 1 ? at.x() - width - 6 : placed.x() + 4;
        const double middle = side < 2 ? at.y() : placed.center().y();
        return QPointF(left, middle + metrics.ascent() / 2 - 1);
    };
    // A generous guess rules out most crowded candidates before the text is
    // measured, which is the costly part.
    const double guessedWidth = double(name.size()) * metrics.averageCharWidth() * 0.8;
    int side = 0;
    if (!mayStandOff) {
        while (side < 4 && !fits(box(guessedWidth, side).adjusted(0, 0, -12, 0)))
            ++side;
        if (side == 4)
            return false;
    }
    const double width = metrics.horizontalAdvance(name);
    while (side < 4 && !fits(box(width, side)))
        ++side;
    if (side < 4) {
        const QRectF placed = box(width, side);
        taken.push_back(placed);
        m_placed.push_back({name, at, baselineIn(placed, width, side), placed});
        return true;
    }
    if (!mayStandOff)
        return false;
    // Pins or a bigger name cover the dot's sides: the name stands just
    // clear of them, as near its dot as there is room.
    const QSizeF textBox(width + 8, lineHeight);
    static constexpr QPointF directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (double reach = 8; reach <= maximumStandOff; reach += 6) {
        for (const QPointF& direction : directions) {
            const QPointF centre = at + QPointF(direction.x() * (reach + textBox.width() / 2),
                                                direction.y() * (reach + textBox.height() / 2));
            const QRectF placed(centre - QPointF(textBox.width() / 2, textBox.height() / 2), textBox);
            if (!fits(placed))
                continue;
            taken.push_back(placed);
            m_placed.push_back({name, at, QPointF(placed.x() + 4, centre.y() + metrics.ascent() / 2 - 1), placed});
            return true;
        }
    }
    return false;
}

void paintLabels(QPainter& painter, const std::vector<PlacedLabel>& labels) {
    if (labels.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(labelFont(painter.font()));
    for (const PlacedLabel& label : labels) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawEllipse(label.dot, 2.2, 2.2);
        // A dark shadow keeps the name legible over land and sea alike.
        painter.setPen(QColor(0, 0, 0, 200));
        painter.drawText(label.baseline + QPointF(1, 1), label.name);
        painter.setPen(QColor(255, 255, 255, 235));
        painter.drawText(label.baseline, label.name);
    }
    painter.restore();
}

ScaleBar scaleBar(double metresPerPixel, double maximumPixels, ScaleUnit unit) {
    const bool miles = unit == ScaleUnit::miles;
    const double metresPerUnit = miles ? 1609.344 : 1000.0;
    const QString unitName = miles ? QStringLiteral("mi") : QStringLiteral("km");
    const double longest = maximumPixels * metresPerPixel / metresPerUnit;
    if (!(longest > 0) || !std::isfinite(longest))
        return {};
    double step = std::pow(10.0, std::floor(std::log10(longest)));
    for (const double factor : {5.0, 2.0, 1.0}) {
        if (step * factor <= longest) {
            step *= factor;
            break;
        }
    }
    return {step * metresPerUnit / metresPerPixel, unitText(step, unitName)};
}

QFont pinTitleFont(QFont base) {
    base.setPixelSize(11);
    base.setWeight(QFont::Bold);
    return base;
}

void paintPinTitles(QPainter& painter, const std::vector<PinTitle>& titles) {
    if (titles.empty())
        return;
    painter.save();
    painter.setFont(pinTitleFont(painter.font()));
    const QFontMetricsF metrics(painter.font());
    for (const PinTitle& title : titles) {
        const QPointF baseline(title.box.x() + 3, title.box.y() + 1 + metrics.ascent());
        QPainterPath text;
        text.addText(baseline, painter.font(), title.text);
        // An outline rather than a shadow: names stand over pins, land and sea.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 190), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(text);
        painter.fillPath(text, QColor(255, 255, 255));
    }
    painter.restore();
}

void paintCluster(QPainter& painter, const QPointF& at, double radius, size_t count) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow, a dark disc with a white ring, and the count, so that it
    // reads as many places over land and sea alike and apart from any one pin.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(at, radius + 3, radius + 3);
    painter.setBrush(QColor(30, 58, 138, 235));
    painter.setPen(QPen(QColor(255, 255, 255, 240), 2));
    painter.drawEllipse(at, radius, radius);
    QFont font = painter.font();
    font.setPixelSize(count < 100 ? 13 : 12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                     QLocale().toString(qulonglong(count)));
    painter.restore();
}

void paintLoading(QPainter& painter, const QRectF& area) {
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    // Across the foot, on a dark pill: the map opens on its place, whose pin
    // and neighbours stand about the middle, and pins may stand anywhere.
    const QString text = QStringLiteral("Loading map…");
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 20, metrics.height() + 8);
    const QRectF pill(area.center().x() - size.width() / 2, area.bottom() - 12 - size.height(), size.width(),
                      size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(pill, size.height() / 2, size.height() / 2);
    painter.setPen(QColor(255, 255, 255, 230));
    painter.drawText(pill, Qt::AlignCenter, text);
    painter.restore();
}

namespace {

QFont scaleBarFont(QFont base) {
    base.setPixelSize(11);
    return base;
}

} // namespace

QRectF scaleBarBox(const ScaleBar& bar, const QPointF& origin, QFont base) {
    if (bar.pixels <= 0)
        return {};
    const QFontMetricsF metrics(scaleBarFont(std::move(base)));
    const double width = std::max(bar.pixels, metrics.horizontalAdvance(bar.label)) + 12;
    return QRectF(origin.x() - 6, origin.y() - metrics.height() - 8, width, metrics.height() + 14);
}

void paintScaleBar(QPainter& painter, const ScaleBar& bar, const QPointF& origin) {
    if (bar.pixels <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = scaleBarBox(bar, origin, painter.font());
    painter.setFont(scaleBarFont(painter.font()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawRoundedRect(box, 5, 5);
    QPen pen(QColor(255, 255, 255, 230), 2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(origin, origin + QPointF(bar.pixels, 0));
    painter.drawLine(origin, origin - QPointF(0, 4));
    painter.drawLine(origin + QPointF(bar.pixels, 0), origin + QPointF(bar.pixels, -4));
    painter.drawText(origin + QPointF(0, -6), bar.label);
    painter.restore();
}

} // namespace platform::maps::painting
