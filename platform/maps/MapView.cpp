#include "platform/maps/MapView.h"

#include "platform/maps/MapControlButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::maps {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double clickSlop = 4.0;
constexpr double buttonZoomFactor = 2.0;
constexpr double controlMargin = 10.0;

void paintDefaultPin(QPainter& painter, const MapPin&, const QPointF& at, bool selected) {
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(239, 68, 68));
    const double radius = selected ? 8 : 6;
    painter.drawEllipse(at, radius, radius);
}

double angleDegrees(const QPointF& vector) {
    return std::atan2(vector.y(), vector.x()) * 180.0 / 3.14159265358979323846;
}

} // namespace

MapView::MapView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode), m_pinPainter(paintDefaultPin) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Map"));
    if (mode == Mode::still) {
        // A picture: clicks and the wheel go to whatever holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    m_zoomIn = new MapControlButton(MapControlButton::Symbol::zoomIn, this);
    m_zoomIn->setAccessibleName(QStringLiteral("Zoom in"));
    m_zoomIn->setToolTip(QStringLiteral("Zoom In"));
    m_zoomOut = new MapControlButton(MapControlButton::Symbol::zoomOut, this);
    m_zoomOut->setAccessibleName(QStringLiteral("Zoom out"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom Out"));
    m_compass = new MapControlButton(MapControlButton::Symbol::compass, this);
    m_compass->setAccessibleName(QStringLiteral("Compass"));
    m_compass->setAccessibleDescription(QStringLiteral("Turns the map back to north up"));
    m_compass->setToolTip(QStringLiteral("Turn to North"));
    connect(m_zoomIn, &QAbstractButton::clicked, this, &MapView::zoomIn);
    connect(m_zoomOut, &QAbstractButton::clicked, this, &MapView::zoomOut);
    connect(m_compass, &QAbstractButton::clicked, this, &MapView::resetHeading);
    placeControls();
}

MapView::~MapView() = default;

void MapView::setLayers(std::shared_ptr<const MapLayers> layers) {
    m_layers = std::move(layers);
    update();
}

void MapView::setCamera(const MapCamera& camera) {
    MapCamera next = camera;
    next.center.latitude = std::clamp(camera.center.latitude, -MapProjection::maximumCenterLatitude,
                                      MapProjection::maximumCenterLatitude);
    next.center.longitude = normalizedLongitude(camera.center.longitude);
    next.heading = std::fmod(camera.heading, 360.0);
    if (next.heading < 0)
        next.heading += 360.0;
    if (!std::isfinite(next.center.latitude) || !std::isfinite(next.center.longitude) || !std::isfinite(next.heading)
        || !(next.distance > 0))
        return;
    if (next == m_camera)
        return;
    m_camera = next;
    if (m_compass)
        m_compass->setHeading(m_camera.heading);
    update();
    emit cameraChanged();
}

double MapView::minimumDistance() const {
    const double texel = m_layers ? m_layers->metresPerTexel() : MapLayers({}, {}, {}).metresPerTexel();
    const double shorterSide = std::max(1, std::min(width(), height()));
    return shorterSide * texel / maximumPointsPerTexel;
}

double MapView::clampedDistance(double distance) const {
    return std::clamp(distance, minimumDistance(), maximumDistance);
}

MapProjection MapView::projection() const {
    return MapProjection(withDistance(m_camera), QSizeF(size()));
}

Coordinate MapView::coordinate(const QPointF& point) const {
    return projection().coordinate(point);
}

QPointF MapView::point(const Coordinate& coordinate) const {
    return projection().point(coordinate);
}

void MapView::setPins(std::vector<MapPin> pins) {
    m_pins = std::move(pins);
    update();
}

void MapView::setPinPainter(PinPainter painter) {
    m_pinPainter = painter ? std::move(painter) : PinPainter(paintDefaultPin);
    update();
}

void MapView::setSelectedPin(const QString& id) {
    if (id == m_selected)
        return;
    m_selected = id;
    update();
}

std::vector<size_t> MapView::paintOrder() const {
    std::vector<size_t> order;
    order.reserve(m_pins.size());
    std::optional<size_t> selected;
    for (size_t i = 0; i < m_pins.size(); ++i) {
        if (!m_selected.isEmpty() && m_pins[i].id == m_selected && !selected)
            selected = i;
        else
            order.push_back(i);
    }
    if (selected)
        order.push_back(*selected);
    return order;
}

std::optional<QString> MapView::pinAt(const QPointF& point) const {
    const MapProjection mapping = projection();
    const std::vector<size_t> order = paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const MapPin& pin = m_pins[*it];
        const QPointF at = mapping.point(pin.coordinate);
        const QPointF offset = at - point;
        if (std::hypot(offset.x(), offset.y()) <= pin.hitRadius)
            return pin.id;
    }
    return std::nullopt;
}

void MapView::setScaleUnit(ScaleUnit unit) {
    if (unit == m_scaleUnit)
        return;
    m_scaleUnit = unit;
    update();
}

void MapView::zoomIn() {
    zoomBy(1.0 / buttonZoomFactor, QPointF(width() / 2.0, height() / 2.0));
}

void MapView::zoomOut() {
    zoomBy(buttonZoomFactor, QPointF(width() / 2.0, height() / 2.0));
}

void MapView::resetHeading() {
    MapCamera next = m_camera;
    next.heading = 0;
    setCamera(next);
}

void MapView::zoomBy(double factor, const QPointF& anchor) {
    // The place under the anchor stays under it.
    const Coordinate before = coordinate(anchor);
    MapCamera next = m_camera;
    next.distance = clampedDistance(clampedDistance(m_camera.distance) * factor);
    const Coordinate after = MapProjection(next, QSizeF(size())).coordinate(anchor);
    next.center.latitude += before.latitude - after.latitude;
    next.center.longitude += normalizedLongitude(before.longitude - after.longitude);
    setCamera(next);
}

void MapView::panBy(const QPointF& from, const QPointF& to) {
    // What was under `from` comes to lie under `to`. The scale across
    // longitudes follows the centre's latitude, so one correction step makes
    // it exact to well under a point.
    const Coordinate grabbed = coordinate(from);
    const QPointF middle(width() / 2.0, height() / 2.0);
    MapCamera next = m_camera;
    next.center = coordinate(middle - (to - from));
    for (int step = 0; step < 2; ++step) {
        const Coordinate landed = MapProjection(withDistance(next), QSizeF(size())).coordinate(to);
        next.center.latitude += grabbed.latitude - landed.latitude;
        next.center.longitude += normalizedLongitude(grabbed.longitude - landed.longitude);
    }
    setCamera(next);
}

MapCamera MapView::withDistance(MapCamera camera) const {
    camera.distance = clampedDistance(camera.distance);
    return camera;
}

void MapView::placeControls() {
    if (!m_zoomIn)
        return;
    const int right = width() - static_cast<int>(controlMargin);
    const int bottom = height() - static_cast<int>(controlMargin);
    m_compass->move(right - m_compass->width(), static_cast<int>(controlMargin));
    m_zoomOut->move(right - m_zoomOut->width(), bottom - m_zoomOut->height());
    m_zoomIn->move(right - m_zoomIn->width(), m_zoomOut->y() - 6 - m_zoomIn->height());
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const MapProjection mapping = projection();
    const QRectF visible = QRectF(rect());
    // Where each pin on screen lands, so no city name hides under one.
    std::vector<std::pair<size_t, QPointF>> shown;
    std::vector<QRectF> pinAreas;
    for (const size_t index : paintOrder()) {
        const MapPin& pin = m_pins[index];
        const QPointF at = mapping.point(pin.coordinate);
        const double margin = pin.hitRadius * 2 + 8;
        if (!visible.adjusted(-margin, -margin, margin, margin).contains(at))
            continue;
        shown.emplace_back(index, at);
        pinAreas.emplace_back(at.x() - pin.hitRadius, at.y() - pin.hitRadius, 2 * pin.hitRadius, 2 * pin.hitRadius);
    }
    painting::paintBase(painter, mapping, QSizeF(size()), m_layers.get(), pinAreas);

    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [index, at] : shown) {
        const MapPin& pin = m_pins[index];
        painter.save();
        m_pinPainter(painter, pin, at, pin.id == m_selected && !m_selected.isEmpty());
        painter.restore();
    }

    if (m_mode == Mode::interactive) {
        const painting::ScaleBar bar = painting::scaleBar(mapping.metresPerPixel(), 120, m_scaleUnit);
        painting::paintScaleBar(painter, bar, QPointF(controlMargin + 6, height() - controlMargin - 6));
    }
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_drag = event->button() == Qt::RightButton ? Drag::turn : Drag::pending;
    m_pressAt = m_lastAt = event->position();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    switch (m_drag) {
    case Drag::none:
        return;
    case Drag::pending:
        if (QLineF(m_pressAt, at).length() < clickSlop)
            return;
        m_drag = Drag::pan;
        setCursor(Qt::ClosedHandCursor);
        panBy(m_pressAt, at);
        break;
    case Drag::pan:
        panBy(m_lastAt, at);
        break;
    case Drag::turn: {
        const QPointF middle(width() / 2.0, height() / 2.0);
        MapCamera next = m_camera;
        // Dragging clockwise around the centre turns the map clockwise.
        next.heading -= angleDegrees(at - middle) - angleDegrees(m_lastAt - middle);
        setCamera(next);
        break;
    }
    }
    m_lastAt = at;
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = m_drag;
    m_drag = Drag::none;
    setCursor(Qt::OpenHandCursor);
    if (drag != Drag::pending || event->button() != Qt::LeftButton)
        return;
    if (const std::optional<QString> id = pinAt(event->position())) {
        setSelectedPin(*id);
        emit pinSelected(*id);
    } else {
        emit mapClicked(coordinate(event->position()));
    }
    event->accept();
}

void MapView::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        event->ignore();
        return;
    }
    zoomBy(std::pow(2.0, -steps / 2.0), event->position());
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    const double stepX = width() / 8.0, stepY = height() / 8.0;
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left:
        panBy(middle, middle + QPointF(stepX, 0));
        break;
    case Qt::Key_Right:
        panBy(middle, middle + QPointF(-stepX, 0));
        break;
    case Qt::Key_Up:
        panBy(middle, middle + QPointF(0, stepY));
        break;
    case Qt::Key_Down:
        panBy(middle, middle + QPointF(0, -stepY));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace platform::maps
