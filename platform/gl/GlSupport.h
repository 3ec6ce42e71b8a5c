// Whether this display can host the OpenGL 3.3 views, and on what.
#pragma once

#include <functional>
#include <future>
#include <memory>

class QObject;
class QOpenGLContext;

namespace platform::gl {

// Makes a first OpenGL 3.3 context on a thread of its own while it lives, so
// that loading the display's GL driver (a large library for a software
// renderer) overlaps whatever the GUI thread does meanwhile; where the
// platform lets it, the thread also asks that context what it runs on, which
// then needs no context of the GUI thread's own. Make it on the
// GUI thread once the application object exists and before anything touches
// OpenGL, and let it end before the application object does (it waits for
// its thread). Until sceneContextAvailable() has been asked, the GUI thread
// must make no context, GL window or GL widget.
class SceneContextWarmUp {
  public:
    SceneContextWarmUp();
    ~SceneContextWarmUp();
    SceneContextWarmUp(const SceneContextWarmUp&) = delete;
    SceneContextWarmUp& operator=(const SceneContextWarmUp&) = delete;

    // What the warm-up found: whether it made a context, and, where it could
    // also make it current on its thread, what that context is.
    struct Answer {
        bool madeContext = false;
        bool available = false; // made current, and so able to host the views
        bool software = false;  // rasterised on the CPU
    };

  private:
    std::shared_future<Answer> m_answer;
};

// Whether sceneContextAvailable() answers without waiting: no warm-up is
// under way, or it has ended. GUI thread.
bool sceneContextKnown();

// Calls `then` on the GUI thread once sceneContextKnown(): at once when it
// is, else as the warm-up ends, in the order asked; never once `receiver`
// has gone. GUI thread.
void whenSceneContextKnown(QObject* receiver, std::function<void()> then);

// Whether this display can host a GL widget with an OpenGL 3.3 core context. A
// widget that needs one must not be made without it: some platforms crash on
// the first paint of a GL widget they cannot serve. Asked once per process;
// waits for a warm-up under way, and loads the driver itself without one.
bool sceneContextAvailable();

// The context of the scene's format that a warm-up under way made, for the
// one caller that takes it; none without a warm-up, or once taken. Waits for
// the warm-up. GUI thread.
std::unique_ptr<QOpenGLContext> takeWarmedUpSceneContext();

// Whether that context rasterises on the CPU (llvmpipe, softpipe, swrast);
// false without one. Asked with the same context as the answer above.
bool sceneRendersInSoftware();

} // namespace platform::gl
