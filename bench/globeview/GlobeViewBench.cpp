// The frame interval the globe view keeps on screen: the shipped catalog
// pinned, the globe turning by itself, the controller's timer and the view's
// own redraws running as in the program, badges drawn over it. One iteration
// waits for the next frame, so the time per iteration is the frame time
// (at best 1/60 s).
//
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1200x24".
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeOverlay.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/motion/ReduceMotion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace wayvista;

namespace {

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "bench_globeview";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Runs events until `done` or the time is up.
template <typename Done> bool waitFor(Done done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// Arguments: the view's width and height (the globe's column of a default
// window), whether the badges are drawn over it, and the seasonal scene shown
// (-1 none, else the season's place in the calendar's list of seasons).
void BM_GlobeViewFrame(benchmark::State& state) {
    application();
    platform::motion::setReduceMotionOverride(false);
    QTemporaryDir home;
    auto defaults =
        std::make_shared<SuiteDefaults>(platform::defaults::Suite(home.filePath("defaults.json")));
    AppModel model(defaults, StartupCatalogs::fromBundle());
    model.syncGlobe(false);
    if (state.range(3) >= 0)
        model.globe().setSeasonOverride(
            sitemere::SeasonOverride::force(sitemere::season::allCases.at(std::size_t(state.range(3)))));
    else
        model.globe().setSeasonOverride(sitemere::SeasonOverride::off());

    GlobeView view(model.globe());
    view.resize(int(state.range(0)), int(state.range(1)));
    view.overlay()->setVisible(state.range(2) != 0);
    view.show();
    long frames = 0;
    QObject::connect(view.sceneView(), &platform::gl::SceneView::aboutToDraw, [&frames] { ++frames; });
    // The first frames upload the Earth's texture and the pins.
    if (!waitFor([&] { return frames >= 30; }, 60000)) {
        state.SkipWithError("the view never drew");
        return;
    }
    QElapsedTimer settling;
    settling.start();
    waitFor([&] { return settling.elapsed() > 3000; }, 4000);
    if (state.range(3) >= 0 && (!model.globe().scene().seasonal().scene() ||
                                !waitFor([&] { return !model.globe().scene().seasonal().preparing(); }, 10000))) {
        state.SkipWithError("the seasonal scene never showed");
        return;
    }
    // An hour later on the controller's clock: untouched for long enough that
    // the globe turns at full speed.
    model.globe().setClock([] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count() + 3600;
    });

    const long first = frames;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        const long next = frames + 1;
        waitFor([&] { return frames >= next; }, 10000);
    }
    const double seconds = double(wall.nsecsElapsed()) * 1e-9;
    state.counters["fps"] = double(frames - first) / seconds;
    state.counters["pins"] = double(model.globe().places().size());
    state.counters["labels"] = double(model.globe().labels().size());
}

BENCHMARK(BM_GlobeViewFrame)
    ->ArgNames({"w", "h", "badges", "season"})
    ->Args({1156, 882, 1, -1})
    ->Args({1156, 882, 0, -1})
    ->Args({1156, 882, 1, 0}) // Christmas
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

// What one frame of the globe costs without waiting for the screen: the
// controller's tick (camera, season frame, layout), the scene's clock
// (particles) and drawing the scene off screen at the view's size, with the
// GL work finished. Arguments: the seasonal scene as above. Comparing a
// season's row with the row without one gives what its scene adds. The CPU
// column counts every thread of the process, the software renderer's
// included: the work a frame costs, which holds steadier than its wall time
// on a busy machine.
void BM_GlobeSceneFrame(benchmark::State& state) {
    application();
    platform::motion::setReduceMotionOverride(false);
    platform::gl::OffscreenRenderer renderer;
    if (!renderer.isValid()) {
        state.SkipWithError(qPrintable(renderer.error()));
        return;
    }
    QTemporaryDir home;
    auto defaults =
        std::make_shared<SuiteDefaults>(platform::defaults::Suite(home.filePath("defaults.json")));
    AppModel model(defaults, StartupCatalogs::fromBundle());
    model.syncGlobe(false);
    GlobeController& globe = model.globe();
    const int season = int(state.range(0));
    globe.setSeasonOverride(season >= 0 ? sitemere::SeasonOverride::force(sitemere::season::allCases.at(std::size_t(season)))
                                        : sitemere::SeasonOverride::off());
    double clock = 10000; // long untouched: the globe turns at full speed
    globe.setClock([&clock] { return clock; });
    if (!waitFor([&] { return !globe.scene().loading(); }, 60000)) {
        state.SkipWithError("the Earth's texture never arrived");
        return;
    }
    const QSize size(1156, 882);
    auto frame = [&] {
        clock += 1.0 / 60;
        globe.tick();
        globe.scene().scene()->advance(1.0 / 60);
        renderer.render(*globe.scene().scene(), *globe.scene().cameraNode(), size, false);
        renderer.finish();
    };
    // The first frames upload the meshes and textures; the scenes settle in.
    for (int i = 0; i < 10; ++i)
        frame();
    if (season >= 0 && !globe.scene().seasonal().scene()) {
        state.SkipWithError("no seasonal scene");
        return;
    }
    for (auto _ : state)
        frame();
}

BENCHMARK(BM_GlobeSceneFrame)
    ->ArgNames({"season"})
    ->DenseRange(-1, 5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(12);

} // namespace
