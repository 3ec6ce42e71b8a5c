#include "platform/gl/GlSupport.h"

#include "platform/gl/SurfaceFormat.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace platform::gl {

bool sceneContextAvailable() {
    static const bool available = [] {
        if (!QGuiApplication::instance())
            return false;
        QOpenGLContext context;
        context.setFormat(sceneSurfaceFormat());
        if (!context.create())
            return false;
        const QSurfaceFormat format = context.format();
        if (format.version() < qMakePair(3, 3))
            return false;
        QOffscreenSurface surface;
        surface.setFormat(format);
        surface.create();
        return surface.isValid() && context.makeCurrent(&surface);
    }();
    return available;
}

} // namespace platform::gl
