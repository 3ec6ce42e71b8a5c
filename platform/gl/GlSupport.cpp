#include "platform/gl/GlSupport.h"

#include "platform/gl/SurfaceFormat.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace platform::gl {

namespace {

// These platforms draw widgets into memory only and cannot host a GL widget,
// even where a context could be made beside them.
bool platformDrawsInMemoryOnly() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// A context of the scene's format can be made, and it is OpenGL 3.3 or later.
bool contextOfSceneFormat(QOpenGLContext& context) {
    context.setFormat(sceneSurfaceFormat());
    return context.create() && context.format().version() >= qMakePair(3, 3);
}

// The answer of the warm-up that lives now, if one does; GUI thread only.
const std::shared_future<bool>* runningWarmUp = nullptr;

} // namespace

SceneContextWarmUp::SceneContextWarmUp() {
    if (runningWarmUp || !QGuiApplication::instance() || platformDrawsInMemoryOnly())
        return;
    m_madeContext = std::async(std::launch::async, [] {
                        QOpenGLContext context;
                        return contextOfSceneFormat(context);
                    }).share();
    runningWarmUp = &m_madeContext;
}

SceneContextWarmUp::~SceneContextWarmUp() {
    if (runningWarmUp != &m_madeContext)
        return;
    runningWarmUp = nullptr;
    m_madeContext.wait();
}

bool sceneContextAvailable() {
    static const bool available = [] {
        if (!QGuiApplication::instance() || platformDrawsInMemoryOnly())
            return false;
        // After a warm-up the driver is loaded and what is left here is quick.
        if (runningWarmUp && !runningWarmUp->get())
            return false;
        QOpenGLContext context;
        if (!contextOfSceneFormat(context))
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        return surface.isValid() && context.makeCurrent(&surface);
    }();
    return available;
}

} // namespace platform::gl
