// Frame time of a globe scene at 1440 x 900: a 65,536-triangle textured
// sphere, 5,000 pins in one draw and 2,000 particles, each frame advancing
// the scene and turning the globe.
//
// BM_GlobeOnScreen draws into a window and swaps, which is what a frame costs
// on screen. BM_GlobeOffscreen draws into an off-screen buffer and waits with
// glFinish (no read-back), which leaves out the copy to the window.
// BM_SparksOverKeptGlobe draws and reads back frames as a software renderer
// shows them while only the particles move (a seasonal scene over a globe at
// rest): in layers, the particles over a kept copy of the rest, or whole.
//
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1200x24"; with
// software GL, LP_NUM_THREADS sets llvmpipe's threads and taskset the cores.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QWindow>
#include <sched.h>

#include "DemoScene.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/ReadBackBuffer.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SurfaceFormat.h"

namespace {

const QSize kFrameSize(1440, 900);

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_scene";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    static QGuiApplication app(argc, argv);
    return app;
}

// Arguments: multisampling, HDR with bloom.
scenedemo::DemoScene makeScene(platform::gl::Renderer& renderer, const benchmark::State& state) {
    scenedemo::DemoScene demo = scenedemo::makeDemoScene(128, 256, 5000, 2000);
    renderer.setSampleCount(int(state.range(0)));
    demo.camera->camera->wantsHDR = state.range(1) != 0;
    demo.scene->advance(1.0 / 60.0);
    return demo;
}

void nextFrame(scenedemo::DemoScene& demo, float& angle) {
    angle += 0.01f;
    demo.globe->setEulerAngles({0, angle, 0});
    demo.scene->advance(1.0 / 60.0);
}

void addCounters(benchmark::State& state, const scenedemo::DemoScene& demo) {
    cpu_set_t set;
    CPU_ZERO(&set);
    state.counters["cpus"] = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
    state.counters["particles"] = double(demo.sparks->particles().size());
}

void BM_GlobeOnScreen(benchmark::State& state) {
    application();
    QSurfaceFormat format = platform::gl::sceneSurfaceFormat();
    format.setSwapInterval(0); // never wait for a vertical retrace
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.resize(kFrameSize);
    window.show();
    // A busy display server can take a while to map the window.
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 10000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    QOpenGLContext context;
    context.setFormat(format);
    if (!window.isExposed()) {
        state.SkipWithError("the window was never shown");
        return;
    }
    if (!context.create() || !context.makeCurrent(&window)) {
        state.SkipWithError("no OpenGL context for the window");
        return;
    }
    const QSize pixels = window.size() * window.devicePixelRatio();
    {
        platform::gl::Renderer renderer;
        if (!renderer.initialize()) {
            state.SkipWithError(qPrintable(renderer.error()));
            return;
        }
        scenedemo::DemoScene demo = makeScene(renderer, state);
        // The first frame uploads meshes and textures.
        renderer.render(*demo.scene, *demo.camera, pixels, window.devicePixelRatio(), 0);
        context.swapBuffers(&window);
        float angle = 0;
        for (auto _ : state) {
            nextFrame(demo, angle);
            context.makeCurrent(&window);
            renderer.render(*demo.scene, *demo.camera, pixels, window.devicePixelRatio(), 0);
            context.swapBuffers(&window);
        }
        context.makeCurrent(&window);
        renderer.release();
        addCounters(state, demo);
    }
    context.doneCurrent();
}

void BM_GlobeOffscreen(benchmark::State& state) {
    application();
    platform::gl::OffscreenRenderer renderer;
    if (!renderer.isValid()) {
        state.SkipWithError(qPrintable(renderer.error()));
        return;
    }
    scenedemo::DemoScene demo = makeScene(*renderer.renderer(), state);
    renderer.render(*demo.scene, *demo.camera, kFrameSize, false);
    renderer.finish();
    float angle = 0;
    for (auto _ : state) {
        nextFrame(demo, angle);
        renderer.render(*demo.scene, *demo.camera, kFrameSize, false);
        renderer.finish();
    }
    addCounters(state, demo);
}

void BM_SparksOverKeptGlobe(benchmark::State& state) {
    application();
    QOpenGLContext context;
    context.setFormat(platform::gl::sceneSurfaceFormat());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    {
        platform::gl::Renderer renderer;
        if (!renderer.initialize()) {
            state.SkipWithError(qPrintable(renderer.error()));
            return;
        }
        // As a software renderer draws a frame it reads back: no
        // multisampling, no bloom, straight into a buffer with its depth.
        renderer.setSampleCount(0);
        renderer.setBloomEnabled(false);
        scenedemo::DemoScene demo = scenedemo::makeDemoScene(128, 256, 5000, 2000);
        demo.scene->advance(1.0 / 60.0);
        platform::gl::Renderer::Layers layers;
        demo.scene->rootNode()->enumerateHierarchy([&layers](platform::scene::Node& node) {
            if (!node.particleSystems().empty())
                layers.above.push_back(&node);
            return true;
        });
        platform::gl::ReadBackBuffer buffer(kFrameSize);
        QImage frame(kFrameSize, QImage::Format_RGB32);
        platform::gl::Renderer::Target target;
        target.framebuffer = buffer.handle();
        target.hasDepth = true;
        target.topRowFirst = true;
        const bool inLayers = state.range(0) != 0;
        const auto draw = [&] {
            demo.scene->advance(1.0 / 30.0);
            if (inLayers)
                renderer.renderLayers(*demo.scene, *demo.camera, kFrameSize, 1.0, target, layers);
            else
                renderer.render(*demo.scene, *demo.camera, kFrameSize, 1.0, target);
            buffer.read(frame);
        };
        draw(); // uploads meshes and textures, and draws the rest to keep
        for (auto _ : state)
            draw();
        state.counters["kept"] = renderer.keepsLayer() ? 1 : 0;
        addCounters(state, demo);
        renderer.release();
    }
    context.doneCurrent();
}

// Wall-clock time: most of the work runs on the GL driver's own threads.
BENCHMARK(BM_GlobeOnScreen)
    ->ArgNames({"samples", "hdr"})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_GlobeOffscreen)
    ->ArgNames({"samples", "hdr"})
    ->Args({4, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK(BM_SparksOverKeptGlobe)
    ->ArgNames({"layered"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

} // namespace
