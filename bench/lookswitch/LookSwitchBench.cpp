// The longest stall of the GUI thread while the globe switches between Night
// Lights and Blue Marble on screen. The globe view runs as in the program
// (its timer, continuous redraws, the shipped catalog pinned); each iteration
// switches the look and runs the event loop until the new texture has been
// drawn. A stall is one pass of the event loop, measured from its start to
// its end: whatever it did (timers, the switch, drawing and uploading a
// texture) the window could not answer meanwhile.
//
// With rested=1 each switch comes after a rest long enough for the renderer
// to free the look shown before, so that every switch uploads its map.
// scene=0 shows no seasonal scene, scene=1 the Christmas scene, December's
// default, whose sleigh is drawn over a kept copy of the globe.
//
// Counters: stall_ms, the longest pass over all switches after the first;
// first_stall_ms, the longest pass of the very first switch (its texture is
// decoded then); rest_ms, the longest pass over as long a stretch without a
// switch, i.e. what drawing alone costs on this display; stall_cpu_ms and
// rest_cpu_ms, the most CPU time the GUI thread spent in one pass of each
// (a busy machine stretches the wall times, far less these). Goal: stall_ms under
// 16 ms, one frame. A second benchmark times one frame off screen with a
// texture the renderer has already uploaded and with a new one, which is
// the part of a switch that still runs on the drawing thread.
//
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1200x24".
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/app/SeasonOptions.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneView.h"
#include "platform/motion/ReduceMotion.h"

#include "bench/support/QtBenchmarkMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace wayvista;

namespace {

// The CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The longest single pass of the event loop: its wall time, and the most
// CPU time the GUI thread spent in one pass (less swayed by a busy machine).
struct Passes {
    double longest = 0;
    double mostCpu = 0;
    void add(const Passes& other) {
        longest = std::max(longest, other.longest);
        mostCpu = std::max(mostCpu, other.mostCpu);
    }
};

// Runs the event loop until `done` or the time is up.
template <typename Done>
Passes longestPass(Done done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    Passes passes;
    QElapsedTimer pass;
    while (!done() && waited.elapsed() < milliseconds) {
        pass.start();
        const double cpu = threadCpuMs();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        passes.longest = std::max(passes.longest, double(pass.nsecsElapsed()) * 1e-6);
        passes.mostCpu = std::max(passes.mostCpu, threadCpuMs() - cpu);
    }
    return passes;
}

void BM_LookSwitchStall(benchmark::State& state) {
    platform::motion::setReduceMotionOverride(false);
    QTemporaryDir home;
    auto defaults = std::make_shared<SuiteDefaults>(platform::defaults::Suite(home.filePath("defaults.json")));
    AppModel model(defaults, StartupCatalogs::fromBundle());
    GlobeBinding binding(model);
    model.setLook(GlobeLook::day);
    model.selection().syncGlobe(false);
    sitemere::SeasonLaunch launch;
    if (!seasonOptions::read(QStringLiteral("--season"),
                             state.range(1) ? QStringLiteral("christmas") : QStringLiteral("off"),
                             QTimeZone::systemTimeZone(), launch, nullptr)) {
        state.SkipWithError("no such season");
        return;
    }
    seasonOptions::apply(launch, binding.globe());

    GlobeView view(binding.globe());
    view.resize(1156, 882);
    view.show();
    long frames = 0;
    QObject::connect(view.sceneView(), &platform::gl::SceneView::aboutToDraw, [&frames] { ++frames; });
    const GlobeScene& scene = binding.globe().scene();
    // Start-up: the day texture and the sky arrive and are drawn.
    longestPass([&] { return !scene.loading() && frames >= 30; }, 60000);
    if (scene.loading() || frames < 30) {
        state.SkipWithError("the globe never showed");
        return;
    }

    const auto switchAndWait = [&] {
        // The switch itself is a pass too: whatever it starts on the GUI
        // thread (the first band of the upload, the room for the texture)
        // holds the window as much as a pass of the event loop does.
        Passes passes;
        QElapsedTimer pass;
        pass.start();
        const double cpu = threadCpuMs();
        model.setLook(model.look() == GlobeLook::day ? GlobeLook::night : GlobeLook::day);
        passes.longest = double(pass.nsecsElapsed()) * 1e-6;
        passes.mostCpu = threadCpuMs() - cpu;
        long drawn = -1;
        // Until the new texture is on the Earth and two frames have drawn it.
        passes.add(longestPass(
            [&] {
                if (drawn < 0 && !scene.loading())
                    drawn = frames;
                return drawn >= 0 && frames >= drawn + 2;
            },
            30000));
        return passes;
    };

    const Passes first = switchAndWait();
    Passes switches;
    QElapsedTimer switching;
    switching.start();
    for (auto _ : state) {
        if (state.range(0)) {
            // Long enough for the renderer to free the look shown before,
            // so that this switch puts its map on the GPU again.
            state.PauseTiming();
            longestPass([] { return false; }, 1500);
            state.ResumeTiming();
        }
        switches.add(switchAndWait());
    }
    const qint64 spent = switching.elapsed();
    const Passes rest = longestPass([] { return false; }, int(std::clamp<qint64>(spent, 500, 5000)));

    state.counters["stall_ms"] = switches.longest;
    state.counters["stall_cpu_ms"] = switches.mostCpu;
    state.counters["first_stall_ms"] = first.longest;
    state.counters["rest_ms"] = rest.longest;
    state.counters["rest_cpu_ms"] = rest.mostCpu;
}

// range(0) 0 switches back and forth at once (both maps stay on the GPU),
// 1 after a rest that lets the renderer free the other look's map; range(1)
// 0 without a seasonal scene, 1 with the Christmas scene.
BENCHMARK(BM_LookSwitchStall)
    ->ArgNames({"rested", "scene"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace

namespace {

// The globe scene in its day look with every texture loaded, and a renderer
// to draw it off screen at the program's default globe size.
struct OffscreenGlobe {
    platform::gl::OffscreenRenderer renderer;
    GlobeScene scene;
    const QSize size{1156, 882};

    // False (the benchmark skipped) where there is no OpenGL.
    bool load(benchmark::State& state) {
        if (!renderer.isValid()) {
            state.SkipWithError("no OpenGL");
            return false;
        }
        scene.apply(GlobeLook::day);
        longestPass([&] { return !scene.loading(); }, 30000);
        return true;
    }
    void draw() {
        renderer.render(*scene.scene(), *scene.cameraNode(), size, false);
        renderer.finish();
    }
};

// One frame of the globe scene off screen: range(0) 1 draws with a texture
// the renderer has not seen (it is uploaded in that frame), 0 with one it has.
void BM_GlobeFrameWithNewTexture(benchmark::State& state) {
    OffscreenGlobe globe;
    if (!globe.load(state))
        return;
    const QImage day = globeTextures::earth(GlobeLook::day).result().image;
    globe.draw();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            QImage fresh = day.copy(); // a new cache key: a new texture to the renderer
            globe.scene.earthMaterial()->diffuse.setImage(fresh);
            state.ResumeTiming();
        }
        globe.draw();
    }
}
BENCHMARK(BM_GlobeFrameWithNewTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// A new look's texture as the view uploads it now: its levels made band by
// band as its rows go up, at most about 4 MiB before each frame until it is
// all on the GPU, every frame drawn as usual meanwhile. An iteration is the whole upload; the
// counters are the longest of those frames (longest_frame_ms), the most CPU
// time one upload call took (upload_cpu_ms), the longest frame without an
// upload (plain_frame_ms) and how many frames it took.
void BM_GlobeFramesWhileATextureGoesUpInBands(benchmark::State& state) {
    OffscreenGlobe globe;
    if (!globe.load(state))
        return;
    const globeTextures::EarthTexture night = globeTextures::earth(GlobeLook::night).result();
    double mostUploadCpu = 0; // the GUI thread's CPU in one upload call
    auto frame = [&](const std::vector<platform::scene::NodePtr>& upload) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        const bool done = upload.empty() || globe.renderer.renderer()->prepare(upload, 4u << 20);
        mostUploadCpu = std::max(mostUploadCpu, threadCpuMs() - cpu);
        globe.draw();
        return std::pair(done, double(clock.nsecsElapsed()) * 1e-6);
    };
    double plain = 0;
    for (int i = 0; i < 5; ++i)
        plain = std::max(plain, frame({}).second);
    double longest = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto material = platform::scene::Material::make();
        // A new cache key: a new texture to the renderer.
        material->emission.setImage(night.image.copy());
        auto carrier = platform::scene::Node::make(platform::scene::Geometry::plane(1, 1));
        carrier->geometry->setMaterials({material});
        state.ResumeTiming();
        for (bool done = false; !done;) {
            const auto [finished, milliseconds] = frame({carrier});
            done = finished;
            longest = std::max(longest, milliseconds);
            ++frames;
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["upload_cpu_ms"] = mostUploadCpu;
    state.counters["plain_frame_ms"] = plain;
    state.counters["frames"] = frames / double(state.iterations());
}
BENCHMARK(BM_GlobeFramesWhileATextureGoesUpInBands)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

} // namespace

// The views draw with OpenGL, so they need a real display (Xvfb will do),
// and the application object must outlive the benchmarks, not the statics.
int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QApplication>(argc, argv, "xcb");
}
