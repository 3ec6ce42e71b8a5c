#include "platform/gl/SceneView.h"

#include "platform/gl/FrameScaling.h"
#include "platform/gl/GlLogging.h"
#include "platform/gl/GlSupport.h"
#include "platform/gl/ImageRecording.h"
#include "platform/gl/ReadBackBuffer.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneSurface.h"
#include "platform/gl/SurfaceFormat.h"
#include "platform/gl/TextureStorageThread.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWindow>

namespace platform::gl {

struct SceneView::FrameAhead {
    DrawnFrame frame;
    std::optional<ImageRecording> overScene;
    GLsync fence = nullptr;
};

namespace {

// A part of a frame, in pixels from the top left, in the widget's points.
QRectF inPoints(const QRect& pixels, qreal dpr) {
    return QRectF(QPointF(pixels.topLeft()) / dpr, QSizeF(pixels.size()) / dpr);
}

std::optional<SceneView::Presentation>& presentationOverride() {
    static std::optional<SceneView::Presentation> chosen;
    return chosen;
}

// About a frame's worth of texture upload for a software renderer too.
constexpr std::size_t kUploadBytesPerFrame = 4u << 20;

void clearToBlack() {
    if (QOpenGLContext* gl = QOpenGLContext::currentContext()) {
        gl->functions()->glClearColor(0, 0, 0, 1);
        gl->functions()->glClear(GL_COLOR_BUFFER_BIT);
    }
}

// A layered frame's split: what is drawn over the kept rest every frame.
Renderer::Layers layersOf(const std::vector<scene::NodePtr>& above, const SceneView::PointOfViewTest& keeps) {
    Renderer::Layers layers;
    for (const scene::NodePtr& node : above)
        layers.above.push_back(node.get());
    layers.keepsPointOfView = keeps;
    return layers;
}

} // namespace

SceneView::Presentation SceneView::defaultPresentation() {
    if (presentationOverride())
        return *presentationOverride();
    return sceneContextAvailable() && !sceneRendersInSoftware() ? Presentation::glWidget : Presentation::readBack;
}

void SceneView::setPresentationOverride(std::optional<Presentation> presentation) {
    presentationOverride() = presentation;
}

SceneView::SceneView(QWidget* parent) : QWidget(parent), m_presentation(defaultPresentation()) {
    if (m_presentation == Presentation::glWidget) {
        m_surface = new SceneSurface(*this);
        m_surface->setGeometry(rect());
    } else {
        // Every pixel is painted from the frame: nothing to fill beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SceneView::requestFrame);
    setPreferredFramesPerSecond(60);
    setRendersContinuously(true);
    m_sharpen.setSingleShot(true);
    // Longer than the gap between the frames of a slow spin, so a turning
    // globe is not drawn sharp between every two of its frames.
    m_sharpen.setInterval(300);
    connect(&m_sharpen, &QTimer::timeout, this, &SceneView::requestFrame);
    m_releaseIdle.setSingleShot(true);
    m_releaseIdle.setInterval(int(Renderer::largeTextureIdleMs) + 100);
    connect(&m_releaseIdle, &QTimer::timeout, this, &SceneView::releaseIdleTextures);
    m_releaseReduced.setSingleShot(true);
    m_releaseReduced.setInterval(reducedFrameIdleMs);
    connect(&m_releaseReduced, &QTimer::timeout, this, &SceneView::releaseReducedFrame);
    m_layeredPace.setSingleShot(true);
    m_layeredPace.setTimerType(Qt::PreciseTimer);
    connect(&m_layeredPace, &QTimer::timeout, this, &SceneView::queueDrawAhead);
    // About as long as a software renderer's threads take to draw the globe
    // at the usual window size; the window answers meanwhile.
    m_restAhead.setSingleShot(true);
    m_restAhead.setTimerType(Qt::PreciseTimer);
    m_restAhead.setInterval(8);
    connect(&m_restAhead, &QTimer::timeout, this, &SceneView::queueDrawAhead);
    // A frame sent ahead is looked at every millisecond until it is done:
    // cheap, and it reaches the window no later than a blocking read would.
    m_collect.setTimerType(Qt::PreciseTimer);
    m_collect.setInterval(1);
    connect(&m_collect, &QTimer::timeout, this, &SceneView::collectFrameAhead);
}

void SceneView::releaseIdleTexturesSoon() {
    if (m_renderer && m_renderer->holdsIdleLargeTexture())
        m_releaseIdle.start();
}

void SceneView::releaseIdleTextures() {
    if (!m_renderer || !makeCurrent())
        return;
    const bool more = m_renderer->releaseIdleTextures();
    doneCurrent();
    if (more)
        m_releaseIdle.start();
}

void SceneView::releaseReducedFrame() {
    // Only a view at rest lets them go; frames drawn ahead are full-size.
    if (m_lastFrameReduced || !m_reducedFramebuffer || !makeCurrent())
        return;
    m_reducedFramebuffer.reset();
    doneCurrent();
    m_reducedFrame = QImage();
}

SceneView::~SceneView() {
    // A context outlives this destructor (the GL widget's own destroys it)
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
        QMetaObject::invokeMethod(
            app, [completion = std::move(completion), ok] { completion(ok); }, Qt::QueuedConnection);
}

bool SceneView::makeCurrent() {
    if (m_surface) {
        if (!m_surface->context() || !m_surface->context()->isValid())
            return false;
        m_surface->makeCurrent();
        return true;
    }
    return m_context && m_context->makeCurrent(m_offscreen.get());
}

void SceneView::doneCurrent() {
    if (m_surface)
        m_surface->doneCurrent();
    else if (m_context)
        m_context->doneCurrent();
}

void SceneView::releaseRenderer() {
    if (!m_renderer)
        return;
    if (makeCurrent()) {
        dropFrameAhead();
        m_renderer->release();
        m_framebuffer.reset();
        m_reducedFramebuffer.reset();
        doneCurrent();
    }
    m_collect.stop();
    m_frameAhead.reset(); // its fence went with the context
    m_renderer.reset();
    m_storageThread.reset();
}

void SceneView::setScene(scene::ScenePtr scene) {
    m_scene = std::move(scene);
    requestFrame();
}

void SceneView::setPointOfView(scene::NodePtr node) {
    m_pointOfView = std::move(node);
    requestFrame();
}

void SceneView::setLayeredNodes(std::vector<scene::NodePtr> nodes, PointOfViewTest keepsPointOfView) {
    m_layeredNodes = std::move(nodes);
    m_keepsPointOfView = std::move(keepsPointOfView);
    requestFrame();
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

void SceneView::requestFrame() {
    m_frameRequested = true;
    if (m_surface)
        m_surface->update();
    else
        queueDrawAhead();
}

void SceneView::requestFrameIn(const QRectF& area) {
    if (m_surface) {
        requestFrame();
        return;
    }
    m_requestedArea = m_requestedArea ? m_requestedArea->united(area) : area;
    queueDrawAhead();
}

std::optional<QRect> SceneView::requestedArea(QSize pixels) const {
    if (m_frameRequested || !m_requestedArea || !m_framebufferHoldsLastFrame || m_lastFrame.size() != pixels)
        return std::nullopt;
    const qreal dpr = devicePixelRatioF();
    const QRectF& area = *m_requestedArea;
    return QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect() & QRect(QPoint(0, 0), pixels);
}

void SceneView::drawAhead() {
    m_drawAheadQueued = false;
    if (!m_frameRequested && !m_requestedArea)
        return; // a repaint came first and drew it
    // One frame ahead at most: a frame drawn and not yet shown is shown
    // first, and the repaint that shows it asks for this one again. Drawn
    // over, it would have cost a whole frame for nothing.
    if (m_lastFrameUnpainted || m_frameAhead)
        return;
    if (const int wait = layeredWaitMs(); wait > 0) {
        m_layeredPace.start(wait);
        return;
    }
    const QSize pixels = size() * devicePixelRatioF();
    const QWindow* shownIn = window()->windowHandle();
    const bool drawsNow = isVisible() && shownIn && shownIn->isExposed() && pixels == m_lastFrame.size();
    if (drawsNow && !m_restDrawnAhead && drawRestAhead(pixels))
        return;
    if (drawsNow && sendFrameAhead(pixels))
        return;
    // Drawn here, before the repaint, rather than in it: a repaint first
    // waits for the window system to have taken the last frame, and that
    // wait passes while this frame is drawn, so the repaint is asked for
    // first. Not for a window no one sees.
    const std::optional<QRect> area = requestedArea(pixels);
    if (area)
        update(inPoints(*area, devicePixelRatioF()).toAlignedRect());
    else
        update();
    if (drawsNow) {
        drawReadBack(pixels);
        if (area && !m_lastFrameArea)
            update(); // drawn whole after all: the view had moved
    }
}

bool SceneView::drawRestAhead(QSize pixels) {
    // Only where the frame will be drawn in layers at full size, as the last
    // one was: a view that moves is drawn smaller, and whole.
    const bool moved = m_lastPointOfView && m_pointOfView && *m_lastPointOfView != m_pointOfView->worldTransform();
    if (m_layeredNodes.empty() || m_lastFrameLayers == FrameLayers::whole || !m_frameRequested ||
        (moved && m_motionRenderScale < 1.0) || !m_renderer || !m_scene || !m_pointOfView || !m_framebuffer ||
        m_framebuffer->size() != pixels || !makeCurrent())
        return false;
    Renderer::Target target;
    target.framebuffer = m_framebuffer->handle();
    target.hasDepth = true;
    target.topRowFirst = true;
    m_renderer->setRenderScale(1.0);
    const bool drawn = m_renderer->drawRestAhead(*m_scene, *m_pointOfView, pixels, devicePixelRatioF(), target,
                                                 layersOf(m_layeredNodes, m_keepsPointOfView));
    doneCurrent();
    m_restDrawnAhead = drawn;
    if (drawn)
        m_restAhead.start();
    return drawn;
}

void SceneView::queueDrawAhead() {
    if (m_drawAheadQueued)
        return;
    m_drawAheadQueued = true;
    QMetaObject::invokeMethod(this, &SceneView::drawAhead, Qt::QueuedConnection);
}

std::optional<scene::Vec3> SceneView::projectPoint(const scene::Vec3& world) const {
    if (!m_pointOfView)
        return std::nullopt;
    return scene::projectPoint(*m_pointOfView, QSizeF(size()), world);
}

void SceneView::prepareObjects(const std::vector<scene::NodePtr>& nodes, std::function<void(bool)> completion) {
    m_pending.push_back({nodes, std::move(completion)});
    if (m_renderer && makeCurrent()) {
        runPendingPrepares(kUploadBytesPerFrame);
        doneCurrent();
    }
}

void SceneView::releaseTexture(const QImage& image) {
    if (!m_renderer || !makeCurrent())
        return;
    m_renderer->releaseTexture(image);
    doneCurrent();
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
        requestFrame(); // the next band goes up with the next frame
}

bool SceneView::rendersInSoftware() const {
    return m_renderer && m_renderer->isSoftware();
}

void SceneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_surface)
        m_surface->setGeometry(rect());
}

bool SceneView::initializeRenderer(QOpenGLContext& context) {
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->initialize()) {
        qCWarning(glLog, "%s", qPrintable(renderer->error()));
        return false;
    }
    m_renderer = std::move(renderer);
    // A GL widget moved to another window gets a new context; the
    // renderer's resources die with the old one.
    disconnect(m_contextConnection);
    m_contextConnection =
        connect(&context, &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::releaseRenderer, Qt::DirectConnection);
    runPendingPrepares(kUploadBytesPerFrame);
    return true;
}

std::optional<double> SceneView::beginFrame() {
    double elapsed = 0.0;
    if (m_clockStarted) {
        elapsed = std::min(double(m_clock.nsecsElapsed()) * 1e-9, 0.25);
        m_clock.restart();
    } else {
        m_clock.start();
        m_clockStarted = true;
    }
    emit aboutToDraw(elapsed);
    if (!m_renderer || !m_scene || !m_pointOfView)
        return std::nullopt;
    m_scene->advance(elapsed);
    runPendingPrepares(kUploadBytesPerFrame);
    // A software renderer draws a moving view smaller and scales it up; the
    // frame after the view comes to rest is drawn sharp.
    const QMatrix4x4 pointOfView = m_pointOfView->worldTransform();
    const bool moving = m_lastPointOfView && *m_lastPointOfView != pointOfView;
    m_pointOfViewMoved = moving || !m_lastPointOfView;
    m_lastPointOfView = pointOfView;
    m_lastFrameReduced = moving && m_renderer->isSoftware() && m_motionRenderScale < 1.0;
    if (m_lastFrameReduced)
        m_sharpen.start();
    const double scale = m_lastFrameReduced ? m_motionRenderScale : 1.0;
    prepareToDraw(scale);
    return scale;
}

bool SceneView::drawScene(unsigned framebuffer, QSize pixels) {
    const std::optional<double> scale = beginFrame();
    if (!scale) {
        clearToBlack();
        return false;
    }
    m_renderer->setRenderScale(*scale);
    Renderer::Target target;
    target.framebuffer = framebuffer;
    m_renderer->render(*m_scene, *m_pointOfView, pixels, devicePixelRatioF(), target);
    releaseIdleTexturesSoon();
    return true;
}

bool SceneView::ensureReadBackContext() {
    if (m_context)
        return true;
    if (m_contextFailed)
        return false;
    m_contextFailed = true; // until it works
    // The start's warm-up made one already; the driver takes tens of
    // milliseconds to make another.
    std::unique_ptr<QOpenGLContext> context = takeWarmedUpSceneContext();
    if (!context) {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(sceneSurfaceFormat());
    }
    if (!context->isValid() && !context->create()) {
        qCWarning(glLog, "no OpenGL context for the scene");
        return false;
    }
    auto offscreen = std::make_unique<QOffscreenSurface>();
    offscreen->setFormat(context->format());
    offscreen->create();
    if (!offscreen->isValid() || !context->makeCurrent(offscreen.get())) {
        qCWarning(glLog, "the scene's OpenGL context cannot be made current");
        return false;
    }
    m_context = std::move(context);
    m_offscreen = std::move(offscreen);
    m_contextFailed = !initializeRenderer(*m_context);
    m_context->doneCurrent();
    if (!m_contextFailed && m_renderer->isSoftware()) {
        // Its thread and context are made when first needed (most often the
        // first change of a large picture on screen), not at the start.
        m_renderer->setStorageMaker([this](QSize size, int levels) {
            if (!m_storageThread && !m_storageThreadFailed) {
                m_storageThread = TextureStorageThread::create(*m_context);
                m_storageThreadFailed = !m_storageThread;
            }
            return m_storageThread ? m_storageThread->make(size, levels) : QtFuture::makeReadyFuture(0u);
        });
    }
    return !m_contextFailed;
}

void SceneView::paintEvent(QPaintEvent* event) {
    // A GL widget's frames are its own; it covers this widget whole.
    if (m_presentation == Presentation::readBack)
        paintReadBack(event);
}

std::optional<QRect> SceneView::takeFrameRequest(QSize pixels) {
    const std::optional<QRect> area = requestedArea(pixels);
    m_frameRequested = false;
    m_requestedArea.reset();
    m_restDrawnAhead = false;
    m_restAhead.stop();
    return area;
}

void SceneView::drawReadBack(QSize pixels) {
    finishFrameAhead(); // drawn over in the same framebuffer otherwise
    const qreal dpr = devicePixelRatioF();
    const std::optional<QRect> area = takeFrameRequest(pixels);
    if (m_lastFrame.size() != pixels)
        m_lastFrame = QImage(pixels, QImage::Format_RGB32);
    m_lastFrame.setDevicePixelRatio(dpr);
    const bool showsScene = ensureReadBackContext() && makeCurrent() && readBackFrame(pixels, dpr, area);
    if (m_context)
        doneCurrent();
    if (showsScene) {
        // What goes over the scene is painted into the frame now, from the
        // layout it was drawn with: shown later, after the camera moved
        // again, the two still agree. A frame drawn in part gets it there
        // only; the rest still has it.
        QPainter painter(&m_lastFrame);
        if (m_lastFrameArea)
            painter.setClipRect(inPoints(*m_lastFrameArea, dpr));
        paintOverScene(painter);
        m_lastFrameUnpainted = true;
    } else {
        showNoScene();
    }
}

void SceneView::paintReadBack(QPaintEvent*) {
    const QSize pixels = size() * devicePixelRatioF();
    // A repaint that asks for no new frame (a widget above this one changed,
    // the window was uncovered) shows the last one again, and so does one
    // that comes while the frame drawn ahead for it has not been shown: a
    // newer frame asked for meanwhile is drawn after it.
    // A picture taken of the widget (a grab, into a pixmap) is of the frame
    // as asked for now, not of the one the window has yet to show.
    const QPaintDevice* target = redirected(nullptr);
    const bool grabbed = target && target->devType() == QInternal::Pixmap;
    // A frame sent ahead is shown once it is done, unless a picture is taken
    // now or the view changed size: then it is waited for.
    if (m_frameAhead && (grabbed || m_lastFrame.size() != pixels))
        finishFrameAhead();
    const bool drawnAhead = !grabbed && m_lastFrameUnpainted && m_lastFrame.size() == pixels;
    // A frame that waits for its turn is drawn ahead once it comes.
    const bool waits = !grabbed && m_lastFrame.size() == pixels && layeredWaitMs() > 0;
    if (!drawnAhead && !waits && !m_frameAhead &&
        (m_frameRequested || m_requestedArea || m_lastFrame.size() != pixels) && !pixels.isEmpty())
        drawReadBack(pixels);
    if (m_lastFrameUnpainted) {
        m_lastFrameUnpainted = false;
        // The frame is on its way to the window once this paint is over.
        QMetaObject::invokeMethod(this, &SceneView::frameSwapped, Qt::QueuedConnection);
    }
    QPainter painter(this);
    if (m_lastFrame.size() == pixels)
        painter.drawImage(QPointF(0, 0), m_lastFrame);
    else
        painter.fillRect(rect(), Qt::black);
    if (m_frameRequested || m_requestedArea)
        queueDrawAhead();
}

bool SceneView::readBackFrame(QSize pixels, qreal dpr, std::optional<QRect> area) {
    const std::optional<DrawnFrame> frame = drawFrame(pixels, dpr, area);
    if (!frame)
        return false;
    readFrame(*frame);
    return true;
}

std::optional<SceneView::DrawnFrame> SceneView::drawFrame(QSize pixels, qreal dpr, std::optional<QRect> area) {
    m_lastFrameArea.reset();
    m_sinceFrame.start();
    m_lastFramePointOfView = m_pointOfView ? m_pointOfView->worldTransform() : QMatrix4x4();
    const std::optional<double> scale = beginFrame();
    if (!scale)
        return std::nullopt;
    // A view that moved changed everywhere.
    if (m_pointOfViewMoved || *scale < 1.0)
        area.reset();
    // A smaller frame is drawn at its own size, in a framebuffer of its own
    // so that neither is made anew each time the view starts or stops
    // moving, and scaled up here: the renderer's own full-size pass for that
    // costs a software renderer more than the smaller frame saves.
    const bool reduced = *scale < 1.0;
    const QSize drawn = reduced ? QSize(std::max(1, int(std::lround(pixels.width() * *scale))),
                                        std::max(1, int(std::lround(pixels.height() * *scale))))
                                : pixels;
    // A moving view's smaller frame keeps its buffers while the view moves
    // and for a while after it rests, so they are not made anew every time
    // it starts and stops, and not held for as long as it stays still.
    if (reduced)
        m_releaseReduced.stop();
    else if (m_reducedFramebuffer && !m_releaseReduced.isActive())
        m_releaseReduced.start();
    std::unique_ptr<ReadBackBuffer>& framebuffer = reduced ? m_reducedFramebuffer : m_framebuffer;
    if (!framebuffer || framebuffer->size() != drawn) {
        framebuffer.reset(); // its memory free before the next takes some
        framebuffer = std::make_unique<ReadBackBuffer>(drawn);
        if (!framebuffer->isValid()) {
            qCWarning(glLog, "no framebuffer for a frame of %dx%d", drawn.width(), drawn.height());
            framebuffer.reset();
            return std::nullopt;
        }
    }
    QImage& image = reduced ? m_reducedFrame : m_lastFrame;
    if (image.size() != drawn)
        image = QImage(drawn, QImage::Format_RGB32);
    m_renderer->setRenderScale(1.0);
    Renderer::Target target;
    target.framebuffer = framebuffer->handle();
    target.hasDepth = true;
    // Drawn with its top row first and read as the bytes of an RGB32 image,
    // it is painted as it stands.
    target.topRowFirst = true;
    target.area = area;
    const qreal drawnRatio = dpr * double(drawn.height()) / double(pixels.height());
    if (!reduced && !area && !m_layeredNodes.empty()) {
        // What goes up a band at a time between frames is shown only once
        // it is all up, and then changes the rest; until then the kept rest
        // still stands.
        switch (m_renderer->renderLayers(*m_scene, *m_pointOfView, drawn, drawnRatio, target,
                                         layersOf(m_layeredNodes, m_keepsPointOfView))) {
        case Renderer::LayeredFrame::whole:
            m_lastFrameLayers = FrameLayers::whole;
            break;
        case Renderer::LayeredFrame::restDrawn:
            m_lastFrameLayers = FrameLayers::restDrawn;
            break;
        case Renderer::LayeredFrame::restKept:
            m_lastFrameLayers = FrameLayers::restKept;
            break;
        }
    } else {
        m_renderer->render(*m_scene, *m_pointOfView, drawn, drawnRatio, target);
        m_lastFrameLayers = FrameLayers::whole;
    }
    releaseIdleTexturesSoon();
    DrawnFrame frame;
    frame.reduced = reduced;
    if (area && m_renderer->lastFrameInArea())
        frame.area = area;
    return frame;
}

void SceneView::readFrame(const DrawnFrame& frame) {
    ReadBackBuffer& framebuffer = *(frame.reduced ? m_reducedFramebuffer : m_framebuffer);
    QImage& image = frame.reduced ? m_reducedFrame : m_lastFrame;
    if (frame.area) {
        framebuffer.read(image, *frame.area);
        m_lastFrameArea = frame.area;
    } else {
        framebuffer.read(image);
    }
    m_framebufferHoldsLastFrame = !frame.reduced;
    if (frame.reduced)
        scaleFrameUp(m_reducedFrame, m_lastFrame);
}

bool SceneView::sendFrameAhead(QSize pixels) {
    // A moving view's smaller frames are quick to draw: they wait for it.
    const bool moved = m_lastPointOfView && m_pointOfView && *m_lastPointOfView != m_pointOfView->worldTransform();
    if ((moved && m_motionRenderScale < 1.0) || m_lastFrameReduced)
        return false;
    if (!ensureReadBackContext() || !makeCurrent())
        return false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context->format().version() < qMakePair(3, 2) && !context->hasExtension("GL_ARB_sync")) {
        doneCurrent();
        return false; // no fence to tell when it is done
    }
    const qreal dpr = devicePixelRatioF();
    const std::optional<QRect> area = takeFrameRequest(pixels);
    m_lastFrame.setDevicePixelRatio(dpr);
    const std::optional<DrawnFrame> frame = drawFrame(pixels, dpr, area);
    if (!frame) {
        doneCurrent();
        showNoScene();
        update();
        return true;
    }
    auto ahead = std::make_unique<FrameAhead>();
    ahead->frame = *frame;
    ahead->fence = context->extraFunctions()->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    context->functions()->glFlush();
    doneCurrent();
    // What goes over the scene comes from the layout the frame was drawn
    // with, not from the one current once the frame is done.
    ahead->overScene.emplace(size());
    {
        QPainter painter(&*ahead->overScene);
        paintOverScene(painter);
    }
    m_frameAhead = std::move(ahead);
    m_collect.start();
    return true;
}

void SceneView::collectFrameAhead() {
    if (!m_frameAhead || !makeCurrent()) {
        m_collect.stop();
        m_frameAhead.reset();
        return;
    }
    // Left current while it is not done: a context made current anew costs
    // the window system a round trip, many times what the look itself does.
    const GLenum state =
        QOpenGLContext::currentContext()->extraFunctions()->glClientWaitSync(m_frameAhead->fence, 0, 0);
    if (state != GL_TIMEOUT_EXPIRED)
        finishFrameAhead();
}

void SceneView::finishFrameAhead() {
    if (!m_frameAhead)
        return;
    m_collect.stop();
    const std::unique_ptr<FrameAhead> ahead = std::move(m_frameAhead);
    if (!makeCurrent()) {
        m_frameRequested = true; // lost with the context: drawn anew
        return;
    }
    QOpenGLContext::currentContext()->extraFunctions()->glDeleteSync(ahead->fence);
    readFrame(ahead->frame);
    doneCurrent();
    const qreal dpr = devicePixelRatioF();
    {
        QPainter painter(&m_lastFrame);
        if (m_lastFrameArea)
            painter.setClipRect(inPoints(*m_lastFrameArea, dpr));
        // Painted anew from the layout as it is now when it was more than
        // pictures placed, which is all that is kept.
        if (ahead->overScene->complete())
            ahead->overScene->play(painter);
        else
            paintOverScene(painter);
    }
    m_lastFrameUnpainted = true;
    if (m_lastFrameArea)
        update(inPoints(*m_lastFrameArea, dpr).toAlignedRect());
    else
        update();
}

void SceneView::showNoScene() {
    m_lastFrame.fill(Qt::black);
    m_lastFrameArea.reset();
    m_framebufferHoldsLastFrame = false;
    m_lastFrameUnpainted = true;
}

void SceneView::dropFrameAhead() {
    m_collect.stop();
    if (m_frameAhead && QOpenGLContext::currentContext())
        QOpenGLContext::currentContext()->extraFunctions()->glDeleteSync(m_frameAhead->fence);
    m_frameAhead.reset();
}

int SceneView::layeredWaitMs() const {
    // Only a frame asked for whole waits: a part (a pulsing ring) is cheap.
    if (m_layeredIntervalMs <= 0 || m_lastFrameLayers == FrameLayers::whole || !m_frameRequested || !m_pointOfView ||
        !m_sinceFrame.isValid())
        return 0;
    const QMatrix4x4 now = m_pointOfView->worldTransform();
    if (m_keepsPointOfView ? !m_keepsPointOfView(m_lastFramePointOfView, now) : m_lastFramePointOfView != now)
        return 0;
    return int(std::max<qint64>(m_layeredIntervalMs - m_sinceFrame.elapsed(), 0));
}

void SceneView::paintOverScene(QPainter&) {}

void SceneView::prepareToDraw(double) {}

} // namespace platform::gl
