#include "Wayvista/globe/GlobeSceneView.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeLabelPainter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace wayvista {

namespace {

// The angle between two directions, in radians.
double angleBetween(const QVector3D& a, const QVector3D& b) {
    return std::atan2(double(QVector3D::crossProduct(a, b).length()), double(QVector3D::dotProduct(a, b)));
}

// Milliseconds from one event timestamp to a later one.
qint64 millisecondsBetween(quint64 earlier, quint64 later) {
    return qint64(later - earlier);
}

// The zoom factor of a key, when it is one of the zoom keys.
std::optional<double> zoomKeyFactor(const QKeyEvent* event) {
    const QString text = event->text();
    const int key = event->key();
    if (key == Qt::Key_Plus || key == Qt::Key_Equal || text == QLatin1String("+") || text == QLatin1String("="))
        return 1.5;
    if (key == Qt::Key_Minus || key == Qt::Key_Underscore || text == QLatin1String("-") || text == QLatin1String("_"))
        return 2.0 / 3.0;
    return std::nullopt;
}

} // namespace

GlobeSceneView::GlobeSceneView(GlobeController& controller, QWidget* parent)
    : platform::gl::SceneView(parent), m_controller(&controller) {
    setObjectName(QStringLiteral("globeSceneView"));
    setFocusPolicy(Qt::StrongFocus);
    setScene(controller.scene().scene());
    setPointOfView(controller.scene().cameraNode());
    setRendersContinuously(false);
    m_labelPainter = new GlobeLabelPainter(controller, this);
    // The layout is brought up to date for the frame about to be drawn, so the
    // pins and their badges come from the same camera and view size.
    connect(this, &SceneView::aboutToDraw, &controller, &GlobeController::prepareFrame);
    // The idle spin turns the globe by half a point a frame: too slow to blur,
    // so its frames are drawn sharp rather than at the reduced size of a
    // moving view.
    connect(this, &SceneView::aboutToDraw, this, [this, movingScale = motionRenderScale()] {
        setMotionRenderScale(m_controller && m_controller->spinning() ? 1.0 : movingScale);
        const SeasonScene* season = m_controller ? m_controller->scene().seasonal().scene() : nullptr;
        setLayeredFramesPerSecond(season ? season->framesPerSecond() : 0);
        layerTheRing(season != nullptr);
    });
    layerTheRing(false);
    connect(&controller, &GlobeController::redrawNeeded, this, &SceneView::requestFrame);
    connect(&controller, &GlobeController::areaRedrawNeeded, this, &SceneView::requestFrameIn);
    connect(&controller, &GlobeController::earthShownChanged, this, &SceneView::requestFrame);
    connect(m_labelPainter, &GlobeLabelPainter::repaintNeeded, this, &SceneView::requestFrame);
    controller.attach(this);
}

GlobeSceneView::~GlobeSceneView() {
    if (m_controller && (!m_controller->view() || m_controller->view() == this))
        m_controller->stopTimer();
}

void GlobeSceneView::paintOverScene(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_labelPainter->paint(painter, devicePixelRatioF());
}

void GlobeSceneView::prepareToDraw(double renderScale) {
    // Known from the first frame on, before it is drawn.
    if (!m_controller || !rendersInSoftware())
        return;
    GlobeScene& scene = m_controller->scene();
    scene.setLeanEarth(true);
    if (const auto viewport = m_controller->viewport()) {
        const double radius = viewport->globeRadius() * devicePixelRatioF() * renderScale;
        scene.setEarthRadiusInPixels(radius);
        // Where the surface faces the camera, from its distance: the outline
        // lies further off, foreshortened.
        const double distance = viewport->camera().distance;
        scene.setEarthPixelsPerRadian(radius * std::sqrt((distance + 1) / (distance - 1)));
    }
}

void GlobeSceneView::layerTheRing(bool layered) {
    if (m_ringLayered == layered || !m_controller)
        return;
    m_ringLayered = layered;
    // A seasonal scene moves in every frame, the rest of the globe only when
    // the idle spin has turned it by a point: on a software renderer the
    // scene alone is drawn over the globe as last drawn in between, and the
    // selected place's ring, which pulses, with it. Without a scene the
    // ring's pulse redraws its own square, and no copy of the globe is kept
    // for it.
    const GlobeScene& scene = m_controller->scene();
    std::vector<platform::scene::NodePtr> nodes = {scene.seasonal().root(), scene.seasonal().cameraRoot()};
    if (layered)
        nodes.push_back(scene.selection());
    setLayeredNodes(std::move(nodes),
                    [this](const QMatrix4x4& kept, const QMatrix4x4& now) { return keepsGlobe(kept, now); });
}

bool GlobeSceneView::keepsGlobe(const QMatrix4x4& kept, const QMatrix4x4& now) const {
    if (!m_controller || !(m_controller->degreesPerPoint() > 0))
        return kept == now;
    const QVector3D from = kept.column(3).toVector3D(), to = now.column(3).toVector3D();
    // Nearer or further, the globe changes size.
    if (!(std::abs(double(from.length() - to.length())) <= 1e-5 * double(from.length())))
        return false;
    // The surface facing the camera moves by as many points as the idle
    // spin measures its steps in, and the outline no further when the
    // camera rolls.
    const double turn =
        std::max(angleBetween(from, to), angleBetween(kept.column(1).toVector3D(), now.column(1).toVector3D()));
    return turn * 180 / std::numbers::pi / m_controller->degreesPerPoint() < GlobeController::spinStepPoints;
}

void GlobeSceneView::press(QMouseEvent* event, bool secondClick) {
    setFocus(Qt::MouseFocusReason);
    const QPointF p = event->position();
    m_downAt = p;
    m_last = p;
    m_lastTime = event->timestamp();
    m_speed = {};
    if (secondClick) {
        if (m_controller)
            m_controller->doubleClick(p.x(), p.y());
        m_downAt.reset(); // the release of this press is no click
        return;
    }
    if (m_controller)
        m_controller->beginDrag();
}

void GlobeSceneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        SceneView::mousePressEvent(event);
        return;
    }
    press(event, false);
}

void GlobeSceneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        SceneView::mouseDoubleClickEvent(event);
        return;
    }
    press(event, true);
}

void GlobeSceneView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        SceneView::mouseMoveEvent(event);
        return;
    }
    const QPointF p = event->position();
    const double dt = std::max(double(millisecondsBetween(m_lastTime, event->timestamp())) / 1000.0, 0.001);
    const QPointF delta = p - m_last;
    m_speed = 0.6 * delta / dt + 0.4 * m_speed;
    if (m_controller)
        m_controller->drag(delta.x(), delta.y());
    m_last = p;
    m_lastTime = event->timestamp();
}

void GlobeSceneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        SceneView::mouseReleaseEvent(event);
        return;
    }
    const QPointF p = event->position();
    const bool isClick = m_downAt && std::hypot(p.x() - m_downAt->x(), p.y() - m_downAt->y()) < clickSlop;
    m_downAt.reset();
    if (!m_controller)
        return;
    if (isClick) {
        m_controller->endDrag(0, 0);
        m_controller->click(p.x(), p.y());
        return;
    }
    // A pointer that rested before the button came up leaves no fling.
    const bool rested = millisecondsBetween(m_lastTime, event->timestamp()) > flingWindowMs;
    if (rested)
        m_controller->endDrag(0, 0);
    else
        m_controller->endDrag(m_speed.x(), m_speed.y());
}

void GlobeSceneView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!m_controller)
        return;
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        // Two-finger scrolling turns the globe, without inertia.
        m_controller->drag(-pixels.x(), -pixels.y());
        return;
    }
    // A wheel step scrolls the desktop's number of lines; each line is a
    // small zoom, and no single event zooms out by more than a factor 5.
    const double lines = event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
    m_controller->zoomBy(std::max(std::exp(0.06 * lines), 0.2));
}

void GlobeSceneView::pinch(QNativeGestureEvent* event) {
    if (m_controller)
        m_controller->zoomBy(std::max(1 + 1.4 * event->value(), 0.2));
}

bool GlobeSceneView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            pinch(gesture);
            event->accept();
            return true;
        }
    }
    return SceneView::event(event);
}

void GlobeSceneView::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event))
        SceneView::keyPressEvent(event);
}

bool GlobeSceneView::handleKey(QKeyEvent* event) {
    // The globe's keys are its own even when its controller is gone.
    std::optional<QPointF> nudge;
    switch (event->key()) {
    case Qt::Key_Left:
        nudge = QPointF(-0.25, 0);
        break;
    case Qt::Key_Right:
        nudge = QPointF(0.25, 0);
        break;
    case Qt::Key_Down:
        nudge = QPointF(0, 0.2);
        break;
    case Qt::Key_Up:
        nudge = QPointF(0, -0.2);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (m_controller)
            m_controller->pickNextInView(event->key() == Qt::Key_PageDown);
        event->accept();
        return true;
    default:
        break;
    }
    if (nudge) {
        if (m_controller)
            m_controller->nudge(nudge->x(), nudge->y());
        event->accept();
        return true;
    }
    if (const auto factor = zoomKeyFactor(event)) {
        if (m_controller)
            m_controller->zoomBy(*factor);
        event->accept();
        return true;
    }
    return false;
}

} // namespace wayvista
