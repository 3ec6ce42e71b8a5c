#include "platform/gl/GlSupport.h"

#include "platform/gl/Renderer.h"
#include "platform/gl/SurfaceFormat.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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

// Where offscreen surfaces are buffers of the display (X11's), they can be
// made on any thread; elsewhere one may be a hidden window, which only the
// GUI thread may make.
bool offscreenSurfacesOnAnyThread() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// What a context of the scene's format says of itself once made current;
// not available when it cannot be made current.
SceneContextWarmUp::Answer askMadeContext(QOpenGLContext& context) {
    SceneContextWarmUp::Answer answer;
    answer.madeContext = true;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return answer;
    answer.available = true;
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    answer.software = name && Renderer::isSoftwareRendererName(QByteArray(reinterpret_cast<const char*>(name)));
    context.doneCurrent();
    return answer;
}

// The answer of the warm-up that lives now, if one does; GUI thread only.
const std::shared_future<SceneContextWarmUp::Answer>* runningWarmUp = nullptr;

// What waits on the GUI thread for the warm-up to end; GUI thread only.
struct SceneContextWaiter {
    QPointer<QObject> receiver;
    std::function<void()> then;
};
std::vector<SceneContextWaiter>& sceneContextWaiters() {
    static std::vector<SceneContextWaiter> waiters;
    return waiters;
}

// Runs on the GUI thread once the warm-up has ended.
void runSceneContextWaiters() {
    std::vector<SceneContextWaiter> waiting = std::exchange(sceneContextWaiters(), {});
    for (SceneContextWaiter& waiter : waiting) {
        if (waiter.receiver)
            waiter.then();
    }
}

// The context the warm-up made, handed to the GUI thread for the first
// scene that draws in memory to take, rather than make one of its own.
std::mutex warmedUpMutex;
std::unique_ptr<QOpenGLContext> warmedUpContext;

// Makes a context of the scene's format, asks it what it runs on where that
// can be done on this thread, and hands it to the GUI thread `gui`.
SceneContextWarmUp::Answer warmUp(bool askHere, QThread* gui) {
    auto context = std::make_unique<QOpenGLContext>();
    if (!contextOfSceneFormat(*context))
        return {};
    SceneContextWarmUp::Answer answer;
    if (askHere) {
        answer = askMadeContext(*context);
    } else {
        answer.madeContext = true;
    }
    // The group that holds the context's resources ends with its last
    // context, by a deletion this thread would have to carry out once it
    // has ended: it goes to the GUI thread with the context.
    context->shareGroup()->moveToThread(gui);
    context->moveToThread(gui);
    std::lock_guard lock(warmedUpMutex);
    warmedUpContext = std::move(context);
    return answer;
}

} // namespace

SceneContextWarmUp::SceneContextWarmUp() {
    if (runningWarmUp || !QGuiApplication::instance() || platformDrawsInMemoryOnly())
        return;
    m_answer =
        std::async(std::launch::async, [askHere = offscreenSurfacesOnAnyThread(),
                                        gui = QCoreApplication::instance()->thread()] {
            Answer answer = warmUp(askHere, gui);
            // Whatever waits for the answer hears of it on the GUI thread.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &runSceneContextWaiters, Qt::QueuedConnection);
            return answer;
        }).share();
    runningWarmUp = &m_answer;
}

SceneContextWarmUp::~SceneContextWarmUp() {
    if (runningWarmUp != &m_answer)
        return;
    runningWarmUp = nullptr;
    m_answer.wait();
    std::lock_guard lock(warmedUpMutex);
    warmedUpContext.reset();
}

std::unique_ptr<QOpenGLContext> takeWarmedUpSceneContext() {
    if (!runningWarmUp)
        return nullptr;
    runningWarmUp->wait();
    std::lock_guard lock(warmedUpMutex);
    return std::move(warmedUpContext);
}

namespace {

// One context made and asked once per process.
const SceneContextWarmUp::Answer& probe() {
    static const SceneContextWarmUp::Answer answer = [] {
        if (!QGuiApplication::instance() || platformDrawsInMemoryOnly())
            return SceneContextWarmUp::Answer();
        if (runningWarmUp) {
            const SceneContextWarmUp::Answer& warmedUp = runningWarmUp->get();
            // A context that could be made current on the warm-up's thread
            // answers it all; one that could not is asked again here, on a
            // surface of this thread.
            if (!warmedUp.madeContext || warmedUp.available)
                return warmedUp;
        }
        // After a warm-up the driver is loaded and what is left here is quick.
        QOpenGLContext context;
        if (!contextOfSceneFormat(context))
            return SceneContextWarmUp::Answer();
        return askMadeContext(context);
    }();
    // Only a scene that draws in memory takes the warm-up's context; a GL
    // widget makes its own.
    if (!answer.software)
        takeWarmedUpSceneContext().reset();
    return answer;
}

} // namespace

bool sceneContextKnown() {
    using namespace std::chrono_literals;
    return !runningWarmUp || runningWarmUp->wait_for(0s) == std::future_status::ready;
}

void whenSceneContextKnown(QObject* receiver, std::function<void()> then) {
    // Behind those still waiting, whose turn comes with the warm-up's end,
    // even when it has just ended.
    if (sceneContextKnown() && sceneContextWaiters().empty()) {
        then();
        return;
    }
    sceneContextWaiters().push_back({receiver, std::move(then)});
}

bool sceneContextAvailable() {
    return probe().available;
}

bool sceneRendersInSoftware() {
    return probe().software;
}

} // namespace platform::gl
