#include "platform/gl/GlSupport.h"

#include "platform/gl/Renderer.h"
#include "platform/gl/SurfaceFormat.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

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

namespace {

struct Probe {
    bool available = false;
    bool software = false;
};

// One context made and asked once per process.
const Probe& probe() {
    static const Probe answer = [] {
        Probe found;
        if (!QGuiApplication::instance() || platformDrawsInMemoryOnly())
            return found;
        // After a warm-up the driver is loaded and what is left here is quick.
        if (runningWarmUp && !runningWarmUp->get())
            return found;
        QOpenGLContext context;
        if (!contextOfSceneFormat(context))
            return found;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return found;
        found.available = true;
        const auto* name = context.functions()->glGetString(GL_RENDERER);
        found.software = name && Renderer::isSoftwareRendererName(QByteArray(reinterpret_cast<const char*>(name)));
        context.doneCurrent();
        return found;
    }();
    return answer;
}

} // namespace

bool sceneContextAvailable() {
    return probe().available;
}

bool sceneRendersInSoftware() {
    return probe().software;
}

} // namespace platform::gl
