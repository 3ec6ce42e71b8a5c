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
        // These platforms draw widgets into memory only and cannot host a GL
        // widget, even where a context could be made beside them.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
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
