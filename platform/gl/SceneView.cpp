#include "platform/gl/SceneView.h"

#include "platform/gl/GlLogging.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SurfaceFormat.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

namespace platform::gl {

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(sceneSurfaceFormat());
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setPreferredFramesPerSecond(60);
    setRendersContinuously(true);
    m_sharpen.setSingleShot(true);
    // Longer than the gap between the frames of a slow spin, so a turning
    // globe is not drawn sharp between every two of its frames.
    m_sharpen.setInterval(300);
    connect(&m_sharpen, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] { m_frameSwapped = true; });
}

SceneView::~SceneView() {
    // The context outlives this destructor (QOpenGLWidget's own destroys it)
    // and announces that to whoever is still connected: this object must not
    // be among them by then.
    disconnect(m_contextConnection);
    releaseRenderer();
    for (PendingPrepare& pending : m_pending)
        deliver(std::move(pending.completion), false);
}

void SceneView::deliver(std::function<void(bool)> completion, bool ok) {
    if (!completion)
        return;
    // Queued on the application object: it runs on the GUI thread even when
    // this view is gone by then.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [completion = std::move(completion), ok] { completion(ok); },
                                  Qt::QueuedConnection);
}

void SceneView::releaseRenderer() {
    if (!m_renderer)
        return;
    if (context() && context()->isValid()) {
        makeCurrent();
        m_renderer->release();
        doneCurrent();
    }
    m_renderer.reset();
}

void SceneView::setScene(scene::ScenePtr scene) {
    m_scene = std::move(scene);
    update();
}

void SceneView::setPointOfView(scene::NodePtr node) {
    m_pointOfView = std::move(node);
    update();
}

void SceneView::setPreferredFramesPerSecond(int fps) {
    m_timer.setInterval(1000 / std::clamp(fps, 1, 240));
}

void SceneView::setRendersContinuously(bool on) {
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

std::optional<scene::Vec3> SceneView::projectPoint(const scene::Vec3& world) const {
    if (!m_pointOfView)
        return std::nullopt;
    return scene::projectPoint(*m_pointOfView, QSizeF(size()), world);
}

namespace {
// About a frame's worth of texture upload for a software renderer too.
constexpr std::size_t kUploadBytesPerFrame = 4u << 20;
} // namespace

void SceneView::prepareObjects(const std::vector<scene::NodePtr>& nodes, std::function<void(bool)> completion) {
    m_pending.push_back({nodes, std::move(completion)});
    if (m_renderer && context() && context()->isValid()) {
        makeCurrent();
        runPendingPrepares(kUploadBytesPerFrame);
        doneCurrent();
    }
}

void SceneView::runPendingPrepares(std::size_t byteBudget) {
    // In order: a preparation waits for the ones asked before it.
    while (!m_pending.empty()) {
        if (!m_renderer->prepare(m_pending.front().nodes, byteBudget))
            break;
        PendingPrepare done = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        deliver(std::move(done.completion), true);
    }
    if (!m_pending.empty())
        update(); // the next band goes up with the next frame
}

bool SceneView::rendersInSoftware() const {
    return m_renderer && m_renderer->isSoftware();
}

void SceneView::resizeEvent(QResizeEvent* event) {
    m_inResize = true;
    QOpenGLWidget::resizeEvent(event);
    m_inResize = false;
}

void SceneView::initializeGL() {
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->initialize()) {
        qCWarning(glLog, "%s", qPrintable(renderer->error()));
        return;
    }
    m_renderer = std::move(renderer);
    // A widget moved to another window gets a new context; the renderer's
    // resources die with the old one.
    disconnect(m_contextConnection);
    m_contextConnection = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::releaseRenderer,
                                  Qt::DirectConnection);
    runPendingPrepares(kUploadBytesPerFrame);
}

void SceneView::paintGL() {
    if (m_inResize && !m_frameSwapped) {
        // Nothing is on screen yet: no reason to draw the scene at a size
        // that may change again before the first frame.
        if (QOpenGLContext* gl = QOpenGLContext::currentContext()) {
            gl->functions()->glClearColor(0, 0, 0, 1);
            gl->functions()->glClear(GL_COLOR_BUFFER_BIT);
        }
        update();
        return;
    }
    double elapsed = 0.0;
    if (m_clockStarted) {
        elapsed = std::min(m_clock.nsecsElapsed() * 1e-9, 0.25);
        m_clock.restart();
    } else {
        m_clock.start();
        m_clockStarted = true;
    }
    emit aboutToDraw(elapsed);
    if (!m_renderer || !m_scene || !m_pointOfView) {
        if (QOpenGLContext* gl = QOpenGLContext::currentContext()) {
            gl->functions()->glClearColor(0, 0, 0, 1);
            gl->functions()->glClear(GL_COLOR_BUFFER_BIT);
        }
        return;
    }
    m_scene->advance(elapsed);
    runPendingPrepares(kUploadBytesPerFrame);
    // A software renderer draws a moving view smaller and scales it up; the
    // frame after the view comes to rest is drawn sharp.
    const QMatrix4x4 pointOfView = m_pointOfView->worldTransform();
    const bool moving = m_lastPointOfView && *m_lastPointOfView != pointOfView;
    m_lastPointOfView = pointOfView;
    m_lastFrameReduced = moving && m_renderer->isSoftware() && m_motionRenderScale < 1.0;
    m_renderer->setRenderScale(m_lastFrameReduced ? m_motionRenderScale : 1.0);
    if (m_lastFrameReduced)
        m_sharpen.start();
    const QSize pixels = size() * devicePixelRatioF();
    m_renderer->render(*m_scene, *m_pointOfView, pixels, devicePixelRatioF(), defaultFramebufferObject());

    // A painter on a device of its own rather than on the widget: a painter
    // opened on the widget is redirected when the window is grabbed, and what
    // it draws would end up under the scene.
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    QOpenGLPaintDevice device(pixels);
    device.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&device);
    paintOverScene(painter);
}

void SceneView::paintOverScene(QPainter&) {}

} // namespace platform::gl
