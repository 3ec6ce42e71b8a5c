// The frame interval the globe view keeps on screen: the shipped catalog
// pinned, the globe turning by itself, the controller's timer asking for
// frames as in the program, badges drawn into them. One iteration waits for
// the next frame, so the time per iteration is the frame time: the idle
// spin's pace without a seasonal scene (each frame turns the globe's centre
// by about half a point), at best 1/60 s with an animated one. Then what one
// frame costs on screen, drawn one after another with no waiting between
// them, at rest and while the camera moves; what the scene alone costs off
// screen; and the program's start to its first frame.
//
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1200x24".
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeLabelPainter.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"
#include "platform/motion/ReduceMotion.h"

#include "bench/support/FirstFrameStart.h"
#include "bench/support/QtBenchmarkMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <sys/resource.h>

using namespace wayvista;

namespace {

// Runs events until `done` or the time is up.
template <typename Done>
bool waitFor(Done done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

struct MotionNotReduced {
    MotionNotReduced() { platform::motion::setReduceMotionOverride(false); }
};

// The app model over the shipped catalog, with its settings in a home of its
// own and motion not reduced, its globe in step with it.
struct ShippedModel : MotionNotReduced {
    QTemporaryDir home;
    std::shared_ptr<SuiteDefaults> defaults =
        std::make_shared<SuiteDefaults>(platform::defaults::Suite(home.filePath("defaults.json")));
    AppModel model{defaults, StartupCatalogs::fromBundle()};
    GlobeBinding binding{model};
    ShippedModel() { model.selection().syncGlobe(false); }
    GlobeController& globe() { return binding.globe(); }
};

// Arguments: the view's width and height (the globe's column of a default
// window), whether the badges are drawn over it, and the seasonal scene shown
// (-1 none, else the season's place in the calendar's list of seasons).
void BM_GlobeViewFrame(benchmark::State& state) {
    ShippedModel shipped;
    GlobeController& globe = shipped.globe();
    if (state.range(3) >= 0)
        globe.setSeasonOverride(
            sitemere::SeasonOverride::force(sitemere::season::allCases.at(std::size_t(state.range(3)))));
    else
        globe.setSeasonOverride(sitemere::SeasonOverride::off());

    GlobeView view(globe);
    view.resize(int(state.range(0)), int(state.range(1)));
    view.labelPainter()->setShown(state.range(2) != 0);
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
    if (state.range(3) >= 0 &&
        (!globe.scene().seasonal().scene() || !waitFor([&] { return !globe.scene().seasonal().preparing(); }, 10000))) {
        state.SkipWithError("the seasonal scene never showed");
        return;
    }
    // An hour later on the controller's clock: untouched for long enough that
    // the globe turns at full speed.
    globe.setClock([] {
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
    state.counters["pins"] = double(globe.places().size());
    state.counters["labels"] = double(globe.labels().size());
}

BENCHMARK(BM_GlobeViewFrame)
    ->ArgNames({"w", "h", "badges", "season"})
    ->Args({1440, 900, 1, -1})
    ->Args({1156, 882, 1, -1})
    ->Args({1156, 882, 0, -1})
    ->Args({1156, 882, 1, 0}) // Christmas
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

// What one frame costs in the running program: the globe view in a window of
// its own with the shipped catalog pinned and the badges drawn, each frame
// painted at once and through to the screen (the scene, the labels over it,
// the window's composition and the swap), with nothing waited for between
// frames. The controller's clock and timer are held, so each iteration is one
// tick and one frame. range(2): 0 the idle spin, which draws every frame
// sharp; 1 a drag, which a software renderer draws at its reduced size. The
// CPU column counts every thread, the software renderer's included.
void BM_GlobeWindowFrame(benchmark::State& state) {
    ShippedModel shipped;
    GlobeController& globe = shipped.globe();
    globe.setSeasonOverride(sitemere::SeasonOverride::off());

    GlobeView view(globe);
    view.resize(int(state.range(0)), int(state.range(1)));
    view.show();
    GlobeSceneView* sceneView = view.sceneView();
    long swapped = 0;
    QObject::connect(sceneView, &platform::gl::SceneView::frameSwapped, [&swapped] { ++swapped; });
    if (!waitFor([&] { return swapped >= 10 && globe.earthShown() && !globe.scene().loading(); }, 60000)) {
        state.SkipWithError("the view never drew the Earth");
        return;
    }
    // From here on the benchmark is the timer: an hour untouched, so the
    // globe spins at full speed, and one tick per frame.
    globe.stopTimer();
    double clock = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + 3600;
    globe.setClock([&clock] { return clock; });
    const bool moving = state.range(2) != 0;
    if (moving)
        globe.beginDrag();
    long reduced = 0;
    long frames = 0;
    auto frame = [&] {
        clock += 1.0 / 60;
        if (moving)
            globe.drag(3, 0.5);
        globe.tick();
        const long next = swapped + 1;
        sceneView->requestFrame();
        while (swapped < next)
            QApplication::processEvents();
        ++frames;
        reduced += sceneView->lastFrameReduced();
    };
    // The first frames at this pace settle the layout and the texture caches.
    for (int i = 0; i < 10; ++i)
        frame();
    const long swappedBefore = swapped;
    frames = reduced = 0;
    for (auto _ : state)
        frame();
    if (swapped - swappedBefore != frames)
        state.SkipWithError("not every repaint reached the screen");
    state.counters["reduced"] = frames ? double(reduced) / double(frames) : 0.0;
    state.counters["labels"] = double(globe.labels().size());
    state.counters["software"] = sceneView->rendersInSoftware();
}

BENCHMARK(BM_GlobeWindowFrame)
    ->ArgNames({"w", "h", "moving"})
    ->Args({1440, 900, 0})
    ->Args({1440, 900, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(60);

// What one frame of the globe costs without waiting for the screen: the
// controller's tick (camera, season frame, layout), the scene's clock
// (particles) and drawing the scene off screen at the view's size, with the
// GL work finished. Arguments: the seasonal scene as above; the frame's
// size; the render scale in percent (100 at rest, the view's reduced scale
// while the camera moves on a software renderer); and 1 for the full path
// (multisampling and bloom) even on a software renderer, 0 for what the
// renderer picks for itself (and the Earth's mesh a view would pick), but
// without the labels, the read-back and the way to the screen that
// BM_GlobeWindowFrame counts. Comparing a season's row with the row without
// one gives what its scene adds. The CPU
// column counts every thread of the process, the software renderer's
// included: the work a frame costs, which holds steadier than its wall time
// on a busy machine.
void BM_GlobeSceneFrame(benchmark::State& state) {
    platform::gl::OffscreenRenderer renderer;
    if (!renderer.isValid()) {
        state.SkipWithError(qPrintable(renderer.error()));
        return;
    }
    ShippedModel shipped;
    GlobeController& globe = shipped.globe();
    const int season = int(state.range(0));
    globe.setSeasonOverride(season >= 0
                                ? sitemere::SeasonOverride::force(sitemere::season::allCases.at(std::size_t(season)))
                                : sitemere::SeasonOverride::off());
    double clock = 10000; // long untouched: the globe turns at full speed
    globe.setClock([&clock] { return clock; });
    if (!waitFor([&] { return !globe.scene().loading(); }, 60000)) {
        state.SkipWithError("the Earth's texture never arrived");
        return;
    }
    const QSize size(int(state.range(1)), int(state.range(2)));
    renderer.renderer()->setRenderScale(double(state.range(3)) / 100.0);
    if (state.range(4)) {
        renderer.renderer()->setSampleCount(4);
        renderer.renderer()->setBloomEnabled(true);
    }
    // The Earth's mesh the view would pick for this renderer.
    globe.scene().setLeanEarth(renderer.renderer()->isSoftware() && !state.range(4));
    globe.scene().setEarthRadiusInPixels(GlobeViewport(globe.camera(), QSizeF(size)).globeRadius() *
                                         double(state.range(3)) / 100.0);
    state.counters["software"] = renderer.renderer()->isSoftware();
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

void globeSceneFrameArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"season", "w", "h", "scale", "full"});
    for (const int scale : {100, 50})
        for (const int full : {0, 1})
            b->Args({-1, 1440, 900, scale, full});
    for (int season = -1; season <= 5; ++season)
        b->Args({season, 1156, 882, 100, 0});
}

BENCHMARK(BM_GlobeSceneFrame)
    ->Apply(globeSceneFrameArguments)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(12);

// The program's start to its first frame with the Earth on screen: the
// program runs with WAYVISTA_EXIT_AFTER_FIRST_FRAME, prints "first frame"
// once that frame is swapped and quits. That frame may show the Earth from
// its half-size preview map; the full map goes up over the next frames. An iteration is the time from
// starting the process to reading that line. All starts share one home: the
// first fills the caches (the store, compiled shaders) as a person's first
// start does, and first_ms shows it apart; the rest start as every later
// start does. cpu_s is the CPU time of a whole run, its exit included.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    QTemporaryDir home;
    const QProcessEnvironment environment = benchsupport::firstFrameEnvironment(QDir(home.path()));
    const auto start = [&] {
        return benchsupport::millisecondsToFirstFrame(QStringLiteral(WAYVISTA_PROGRAM), environment);
    };
    const auto childCpu = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    };
    const double cpuBefore = childCpu();
    const std::optional<double> first = start();
    if (!first) {
        state.SkipWithError("the program showed no first frame");
        return;
    }
    const double cpuAfterFirst = childCpu();
    long runs = 0;
    for (auto _ : state) {
        const std::optional<double> milliseconds = start();
        if (!milliseconds) {
            state.SkipWithError("the program showed no first frame");
            return;
        }
        state.SetIterationTime(*milliseconds * 1e-3);
        ++runs;
    }
    state.counters["first_ms"] = *first;
    state.counters["first_cpu_s"] = cpuAfterFirst - cpuBefore;
    state.counters["cpu_s"] = runs ? (childCpu() - cpuAfterFirst) / double(runs) : 0.0;
}

BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Whether a globe shows on the screen: at least 3 % of a grid of samples are
// saturated colour (oceans and land), which neither an empty display, a
// window's grey chrome nor white stars are.
bool globeOnScreen() {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (shot.isNull())
        return false;
    int coloured = 0, samples = 0;
    for (int y = 0; y < shot.height(); y += 8) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 8, ++samples) {
            const QRgb c = row[x];
            const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
            coloured += high - low > 25;
        }
    }
    return coloured * 100 >= samples * 3;
}

// A start as a person sees it, measured the same way for this program and
// for a peer to compare with: from starting the process until a globe shows
// on the screen, watched by grabbing the screen every few milliseconds.
// range(0) 0 runs this program, 1 the command in WAYVISTA_BENCH_PEER (its
// own arguments after it; the row is skipped without it). Each start gets
// the whole display: the program is ended before the next one. The first
// start fills the caches and is left out of the timing (first_ms).
void BM_StartUntilTheGlobeShows(benchmark::State& state) {
    QStringList command{QStringLiteral(WAYVISTA_PROGRAM)};
    if (state.range(0)) {
        command = qEnvironmentVariable("WAYVISTA_BENCH_PEER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (command.isEmpty()) {
            state.SkipWithError("no peer program given (WAYVISTA_BENCH_PEER)");
            return;
        }
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QLatin1String(variable), home.filePath(QLatin1String(variable)));
    auto start = [&]() -> std::optional<double> {
        while (globeOnScreen()) // the last run's window still fading away
            QThread::msleep(20);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        program.start(command.first(), command.mid(1));
        bool shown = false;
        while (!shown && clock.elapsed() < 30000 && program.state() != QProcess::NotRunning) {
            QThread::msleep(4);
            shown = globeOnScreen();
        }
        const double milliseconds = double(clock.nsecsElapsed()) * 1e-6;
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        return shown ? std::optional(milliseconds) : std::nullopt;
    };
    const std::optional<double> first = start();
    if (!first) {
        state.SkipWithError("no globe showed");
        return;
    }
    for (auto _ : state) {
        const std::optional<double> milliseconds = start();
        if (!milliseconds) {
            state.SkipWithError("no globe showed");
            return;
        }
        state.SetIterationTime(*milliseconds * 1e-3);
    }
    state.counters["first_ms"] = *first;
}

BENCHMARK(BM_StartUntilTheGlobeShows)
    ->ArgNames({"peer"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

} // namespace

// The views draw with OpenGL, so they need a real display (Xvfb will do),
// and the application object must outlive the benchmarks, not the statics.
int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QApplication>(argc, argv, "xcb");
}
