// The two halves of a photo scan at library scale: reading the GPS position
// and date of 2,000 real JPEGs from a warm folder on one core, and matching
// 50,000 photo points against the shipped catalog and region atlas (with the
// atlas loaded, as every scan does).
#include "PlacesData/DataBundle.h"
#include "PlacesData/PlacesData.h"
#include "domain/photos/PhotoMatch.h"
#include "platform/photos/PhotoLibrary.h"
#include "tools/photo-testdata/TestPhotos.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

using namespace platform::photos;

const QTemporaryDir& photoFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        const int written = phototestdata::writeLibrary(made.path(), 2000);
        std::fprintf(stderr, "%d test photos in %s\n", written, qPrintable(made.path()));
        return made;
    }();
    return folder;
}

void readLibrary(benchmark::State& state) {
    const PhotoLibrary library = PhotoLibrary::fetch({photoFolder().path(), {}});
    if (library.count() != 2000) {
        state.SkipWithError("the test photos were not written");
        return;
    }
    // Warm the page cache before timing.
    for (std::size_t i = 0; i < library.count(); ++i)
        benchmark::DoNotOptimize(library.item(i));
    int located = 0;
    for (auto _ : state) {
        located = 0;
        for (std::size_t i = 0; i < library.count(); ++i)
            located += library.item(i).coordinate ? 1 : 0;
    }
    state.counters["located"] = located;
    state.SetItemsProcessed(state.iterations() * int64_t(library.count()));
}
BENCHMARK(readLibrary)->Unit(benchmark::kMillisecond);

// Listing alone, which comes first so that progress has a total.
void listLibrary(benchmark::State& state) {
    photoFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(PhotoLibrary::fetch({photoFolder().path(), {}}).count());
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(listLibrary)->Unit(benchmark::kMillisecond);

// The scan's last step as the model runs it: the atlas loaded afresh, then
// 50,000 points matched. `atlasOnce` loads it before timing instead, to
// tell the two costs apart.
void matchScan(benchmark::State& state, bool atlasOnce) {
    if (const auto bundle = placesdata::findBundle(placesdata::candidateFolders()))
        placesdata::setBundlePathForTesting(*bundle);
    auto catalog = placesdata::loadPlaceCatalog();
    if (!catalog.ok() || catalog->places().empty()) {
        state.SkipWithError("no shipped place catalog");
        return;
    }
    const std::vector<sitemere::Place>& places = catalog->places();
    // Seven in ten photos at a catalog place, the rest anywhere; ten years.
    std::mt19937 random(23);
    std::normal_distribution<double> near(0, 0.005);
    std::uniform_real_distribution<double> lat(-50, 65), lon(-180, 180), day(0, 3650);
    std::uniform_int_distribution<std::size_t> pick(0, places.size() - 1);
    std::vector<sitemere::PhotoPoint> points;
    for (int i = 0; i < 50000; ++i) {
        sitemere::GeoPoint at{lat(random), lon(random)};
        if (i % 10 < 7) {
            const sitemere::Place& place = places[pick(random)];
            at = {place.latitude + near(random), place.longitude + near(random)};
        }
        points.push_back({at.latitude, at.longitude, sitemere::Date{day(random) * 86400}});
    }
    std::optional<sitemere::RegionAtlas> preloaded;
    if (atlasOnce) {
        if (auto loaded = placesdata::loadRegionAtlas(); loaded.ok())
            preloaded = std::move(loaded).value();
    }
    for (auto _ : state) {
        std::optional<base::Result<sitemere::RegionAtlas, placesdata::RegionLoadError>> fresh;
        const sitemere::RegionAtlas* atlas = preloaded ? &*preloaded : nullptr;
        if (!atlasOnce) {
            fresh = placesdata::loadRegionAtlas();
            atlas = fresh->ok() ? &**fresh : nullptr;
        }
        const auto result = sitemere::PhotoMatch::match(points, places, atlas, [](double) {});
        state.counters["places"] = double(result.places.size());
        state.counters["countries"] = double(result.countries.size());
        state.counters["states"] = double(result.states.size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK_CAPTURE(matchScan, withAtlasLoad, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matchScan, matchingOnly, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
