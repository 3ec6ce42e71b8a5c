// One tick of the globe controller with the shipped catalog pinned: at rest,
// after a camera move (labels laid out again), back across a zoom level
// (clusters kept) and into a level whose clusters must be made (the whole
// catalog clustered again, on a worker thread for a large catalog); and the
// clustering of a level by itself. The last two also with a catalog grown to
// 20,000 places, and for it also the time until the new level is shown.
#include "PlacesData/PlacesData.h"
#include "Wayvista/globe/GlobeController.h"
#include "bench/support/GrownCatalog.h"
#include "bench/support/QtBenchmarkMain.h"
#include "platform/gl/SceneView.h"
#include "platform/motion/ReduceMotion.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace wayvista;

namespace {

// A controller on a hand-stepped clock over a hidden 1440 × 900 view, with
// every catalog place pinned and laid out once: the shipped catalog, or one
// grown to `grownTo` places.
struct Globe {
    double clock = 1000;
    platform::gl::SceneView view;
    GlobeController controller{[this] { return clock; }};
    sitemere::PlaceCatalog catalog;

    explicit Globe(std::size_t grownTo = 0) {
        platform::motion::setReduceMotionOverride(false);
        auto loaded = placesdata::loadPlaceCatalog();
        if (loaded)
            catalog = grownTo ? benchsupport::grownCatalog(*loaded, grownTo) : std::move(loaded).value();
        view.resize(1440, 900);
        view.setScene(controller.scene().scene());
        view.setPointOfView(controller.scene().cameraNode());
        controller.attach(&view);
        controller.stopTimer(); // the benchmark ticks by hand
        controller.setSpinAllowed(false);
        // A seasonal scene would turn the globe to its target, which moves
        // with the time of day: every run looks at the same side of the Earth.
        controller.setSeasonOverride(sitemere::SeasonOverride::off());
        controller.setPlaces(catalog.places(), {}, std::nullopt, false);
        step();
    }

    void step() {
        clock += GlobeController::tickInterval;
        controller.tick();
    }

    // Waits until the clusters of `level` are shown, as they come from the
    // worker; false when they did not come within a few seconds.
    bool settle(int level) {
        bool late = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&late] { late = true; });
        guard.start(5000);
        // Sleeps until the worker's answer (or the guard) is delivered.
        while (controller.clusterLevel() != level && !late)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return controller.clusterLevel() == level;
    }
};

void BM_TickAtRest(benchmark::State& state) {
    Globe globe;
    for (auto _ : state)
        globe.step();
    state.counters["clusters"] = double(globe.controller.clusters().size());
}
BENCHMARK(BM_TickAtRest)->Unit(benchmark::kMicrosecond);

void BM_TickAfterCameraMove(benchmark::State& state) {
    Globe globe;
    for (auto _ : state) {
        globe.controller.drag(1, 0);
        globe.step();
    }
    state.counters["labels"] = double(globe.controller.labels().size());
}
BENCHMARK(BM_TickAfterCameraMove)->Unit(benchmark::kMicrosecond);

// Back and forth between two levels: each level is clustered once and then
// taken from the levels kept, as when a person zooms in and out again.
void BM_TickAcrossZoomLevel(benchmark::State& state) {
    Globe globe;
    bool nearer = false;
    for (auto _ : state) {
        // 4.4 and 4.8 lie on two zoom levels.
        nearer = !nearer;
        const GlobeController::Camera at = globe.controller.camera();
        globe.controller.jumpTo({at.latitude, at.longitude, nearer ? 4.8 : 4.4});
        globe.step();
    }
    state.counters["places"] = double(globe.controller.places().size());
    state.counters["clusters"] = double(globe.controller.clusters().size());
}
BENCHMARK(BM_TickAcrossZoomLevel)->Unit(benchmark::kMicrosecond);

// Into a level not clustered yet: before each tick (untimed) one place's visit
// comes or goes, so the pins change and no level is kept. With `timeTheWait`
// off, what the tick costs the GUI thread is timed and the wait for the level
// to be shown is not; with it on, the time until the new level's clusters are
// shown: how long the previous level stays.
void zoomIntoUnclusteredLevel(benchmark::State& state, std::size_t grownTo, bool timeTheWait) {
    Globe globe(grownTo);
    const std::vector<sitemere::Place>& places = globe.catalog.places();
    sitemere::VisitLog oneVisit;
    if (!places.empty())
        oneVisit = sitemere::VisitLog({{places.front().id, sitemere::VisitSummary{{}, 1}}});
    bool nearer = false;
    for (auto _ : state) {
        state.PauseTiming();
        nearer = !nearer;
        globe.controller.setPlaces(places, nearer ? oneVisit : sitemere::VisitLog(), std::nullopt, false);
        state.ResumeTiming();
        const GlobeController::Camera at = globe.controller.camera();
        globe.controller.jumpTo({at.latitude, at.longitude, nearer ? 4.8 : 4.4});
        globe.step();
        if (!timeTheWait)
            state.PauseTiming();
        const bool settled = globe.settle(nearer ? 8 : 7);
        if (!timeTheWait)
            state.ResumeTiming();
        if (!settled) {
            state.SkipWithError("the clusters of the level never came");
            return;
        }
    }
    state.counters["clusters"] = double(globe.controller.clusters().size());
    if (!timeTheWait)
        state.counters["places"] = double(globe.controller.places().size());
}
void BM_TickIntoUnclusteredZoomLevel(benchmark::State& state) {
    zoomIntoUnclusteredLevel(state, 0, false);
}
void BM_TickIntoUnclusteredZoomLevel20000(benchmark::State& state) {
    zoomIntoUnclusteredLevel(state, 20000, false);
}
BENCHMARK(BM_TickIntoUnclusteredZoomLevel)->Unit(benchmark::kMicrosecond);
// A fixed count: each iteration also waits, untimed, for the worker.
BENCHMARK(BM_TickIntoUnclusteredZoomLevel20000)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same with 20,000 places, timed (wall clock) from the tick until the new
// level's clusters are shown.
void BM_ZoomLevelShownAfter20000(benchmark::State& state) {
    zoomIntoUnclusteredLevel(state, 20000, true);
}
BENCHMARK(BM_ZoomLevelShownAfter20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Clustering alone: the shipped catalog's pins clustered at the radius of a
// zoom level on a 1440 × 900 view, from the closest level to the farthest
// (BM_TickIntoUnclusteredZoomLevel crosses into levels 7 and 8).
void clusterZoomLevel(benchmark::State& state, std::size_t grownTo) {
    std::vector<sitemere::ClusterInput> inputs;
    if (auto loaded = placesdata::loadPlaceCatalog()) {
        const sitemere::PlaceCatalog catalog = grownTo ? benchsupport::grownCatalog(*loaded, grownTo) : *loaded;
        for (const sitemere::Place& place : catalog.places())
            inputs.push_back({place.coordinate(), 0, false});
    }
    sitemere::PinClusterer clusterer(inputs);
    const double radius = GlobeController::clusterRadius(int(state.range(0)), 900);
    sitemere::Clustering clustering;
    for (auto _ : state) {
        clusterer.cluster(radius, clustering.clusters, clustering.clusterOfPin);
        benchmark::DoNotOptimize(clustering.clusters.data());
    }
    state.counters["clusters"] = double(clustering.clusters.size());
}
void BM_ClusterZoomLevel(benchmark::State& state) {
    clusterZoomLevel(state, 0);
}
void BM_ClusterZoomLevel20000(benchmark::State& state) {
    clusterZoomLevel(state, 20000);
}
BENCHMARK(BM_ClusterZoomLevel20000)->Arg(-16)->Arg(-8)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClusterZoomLevel)->Arg(-16)->Arg(-8)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

// The controller's view is a widget, which needs the application object.
int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QApplication>(argc, argv);
}
