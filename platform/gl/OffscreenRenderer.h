#pragma once
// Renders scenes into images without a window, for tests and tools. Needs a
// platform with OpenGL (under X, run with QT_QPA_PLATFORM=xcb).
#include <QImage>
#include <QString>
#include <memory>

#include "platform/scene/Scene.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace platform::gl {

class Renderer;

class OffscreenRenderer {
  public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isValid() const { return m_renderer != nullptr; }
    QString error() const { return m_error; }

    // Draws one frame of `pixelSize`; `readBack` false skips copying the
    // pixels (for timing) and returns a null image.
    QImage render(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize, bool readBack = true);
    // Waits until the GPU has finished every frame drawn so far.
    void finish();
    Renderer* renderer() const { return m_renderer.get(); }

  private:
    QString m_error;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_target;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace platform::gl
