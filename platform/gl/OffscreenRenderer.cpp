/*
 * Draws scenes into a framebuffer object of its own, in a context tied to an offscreen surface.
 * The constructor sets up context, surface and renderer in that order and stops at the first
 * failure with a message in m_error; m_renderer then stays null and render() gives a null image.
 * The frames and their release need that context current, so each method makes it so first.
 */
#include "platform/gl/OffscreenRenderer.h"

#include "platform/gl/Renderer.h"
#include "platform/gl/SurfaceFormat.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

namespace platform::gl {

OffscreenRenderer::OffscreenRenderer() {
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(sceneSurfaceFormat());
    if (!m_context->create()) {
        m_error = QStringLiteral("no OpenGL context could be created");
        return;
    }
    m_surface = std::make_unique<QOffscreenSurface>();
    // The format the context really got, which can differ from the one asked for; the two must be
    // compatible for makeCurrent().
    m_surface->setFormat(m_context->format());
    m_surface->create();
    if (!m_context->makeCurrent(m_surface.get())) {
        m_error = QStringLiteral("the OpenGL context cannot be made current");
        return;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->initialize()) {
        m_error = renderer->error();
        return;
    }
    // Kept only once initialised, as isValid() goes by this pointer.
    m_renderer = std::move(renderer);
}

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects are freed in their own context, so renderer and framebuffer go before
    // doneCurrent().
    if (m_context && m_surface && m_context->makeCurrent(m_surface.get())) {
        if (m_renderer)
            m_renderer->release();
        m_target.reset();
        m_context->doneCurrent();
    }
}

QImage OffscreenRenderer::render(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize,
                                 bool readBack) {
    if (!m_renderer || pixelSize.isEmpty())
        return {};
    m_context->makeCurrent(m_surface.get());
    // Reused from frame to frame while the size stays the same.
    if (!m_target || m_target->size() != pixelSize)
        m_target = std::make_unique<QOpenGLFramebufferObject>(pixelSize, QOpenGLFramebufferObject::Depth);
    Renderer::Target target;
    target.framebuffer = m_target->handle();
    target.hasDepth = true;
    m_renderer->render(scene, pointOfView, pixelSize, 1.0, target);
    if (!readBack)
        return {};
    // GL rows run bottom-up; flipping gives the picture with its top row first.
    return m_target->toImage(true).convertToFormat(QImage::Format_RGBA8888);
}

void OffscreenRenderer::finish() {
    if (m_context && m_context->makeCurrent(m_surface.get()))
        m_context->functions()->glFinish();
}

} // namespace platform::gl
