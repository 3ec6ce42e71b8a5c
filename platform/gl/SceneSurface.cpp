#include "platform/gl/SceneSurface.h"

#include "platform/gl/SceneView.h"
#include "platform/gl/SurfaceFormat.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

namespace platform::gl {

SceneSurface::SceneSurface(SceneView& view) : QOpenGLWidget(&view), m_view(view) {
    setFormat(sceneSurfaceFormat());
    // Clicks, keys and focus belong to the view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QOpenGLWidget::frameSwapped, &view, [this] {
        m_frameSwapped = true;
        emit m_view.frameSwapped();
    });
}

void SceneSurface::resizeEvent(QResizeEvent* event) {
    m_inResize = true;
    QOpenGLWidget::resizeEvent(event);
    m_inResize = false;
}

void SceneSurface::initializeGL() {
    m_view.initializeRenderer(*context());
}

void SceneSurface::paintGL() {
    if (m_inResize && !m_frameSwapped) {
        // Nothing is on screen yet: no reason to draw the scene at a size
        // that may change again before the first frame.
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        update();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    // Through the renderer's own buffers: drawn straight into the GL
    // widget's framebuffer, the scene left the labels painted over it
    // unseen.
    if (!m_view.drawScene(defaultFramebufferObject(), pixels))
        return;
    // A painter on a device of its own rather than on the widget: a painter
    // opened on the widget is redirected when the window is grabbed, and what
    // it draws would end up under the scene.
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    QOpenGLPaintDevice device(pixels);
    device.setDevicePixelRatio(dpr);
    QPainter painter(&device);
    m_view.paintOverScene(painter);
}

} // namespace platform::gl
