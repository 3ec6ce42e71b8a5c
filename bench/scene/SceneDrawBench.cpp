// Frame time of a globe scene at 1440 x 900: a 65,536-triangle textured
// sphere, 5,000 pins in one draw and 2,000 particles, with bloom and 4x MSAA.
// Run under a display, e.g. xvfb-run -a; LP_NUM_THREADS sets llvmpipe's threads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "DemoScene.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_scene";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_DrawGlobeScene(benchmark::State& state) {
    application();
    platform::gl::OffscreenRenderer renderer;
    if (!renderer.isValid()) {
        state.SkipWithError(qPrintable(renderer.error()));
        return;
    }
    scenedemo::DemoScene demo = scenedemo::makeDemoScene(128, 256, 5000, 2000);
    // Arguments: multisampling, HDR with bloom.
    renderer.renderer()->setSampleCount(int(state.range(0)));
    demo.camera->camera->wantsHDR = state.range(1) != 0;
    demo.scene->advance(1.0 / 60.0);
    const QSize size(1440, 900);
    // The first frame uploads meshes and textures.
    renderer.render(*demo.scene, *demo.camera, size, false);
    renderer.finish();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        demo.globe->setEulerAngles({0, angle, 0});
        demo.scene->advance(1.0 / 60.0);
        renderer.render(*demo.scene, *demo.camera, size, false);
        renderer.finish();
    }
    state.counters["particles"] = double(demo.sparks->particles().size());
}
BENCHMARK(BM_DrawGlobeScene)
    ->ArgNames({"samples", "hdr"})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
