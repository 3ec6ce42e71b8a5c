// What the first map waits for, piece by piece: reading the region outlines,
// the gazetteer and the day texture, and cutting them into the map's layers.
// Each iteration reads from the files again, as the first map of a run does.
// BM_HeapHeldByEachPart counts instead the heap each part keeps once read,
// BM_PeakWhileReadingEachPart how far resident memory rises while it is read.
//
// Runs under QT_QPA_PLATFORM=offscreen on one thread.
#include "PlacesData/PlacesData.h"
#include "Wayvista/screens/maps/MapSources.h"
#include "bench/support/QtBenchmarkMain.h"
#include "platform/bundle/Resources.h"
#include "platform/geocode/GazetteerSource.h"

#include <QGuiApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace wayvista;

namespace {

QString resource(const char* name, const char* suffix) {
    return platform::bundle::resourcePath(QString::fromLatin1(name), QString::fromLatin1(suffix)).value_or(QString());
}

void BM_ReadRegionOutlines(benchmark::State& state) {
    for (auto _ : state) {
        auto atlas = placesdata::loadRegionAtlas();
        if (!atlas)
            state.SkipWithError("the region outlines could not be read");
        benchmark::DoNotOptimize(atlas);
    }
}
BENCHMARK(BM_ReadRegionOutlines)->Unit(benchmark::kMillisecond);

void BM_ReadGazetteer(benchmark::State& state) {
    const auto read = platform::geocode::GazetteerSource::fileLoader(resource("gazetteer", "json"));
    for (auto _ : state) {
        QString error;
        auto gazetteer = read(&error);
        if (!gazetteer)
            state.SkipWithError("the gazetteer could not be read");
        benchmark::DoNotOptimize(gazetteer);
    }
}
BENCHMARK(BM_ReadGazetteer)->Unit(benchmark::kMillisecond);

void BM_DecodeDayTexture(benchmark::State& state) {
    QImageReader::setAllocationLimit(256);
    const QString path = resource("earth-day-8k", "jpg");
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the day texture could not be read");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeDayTexture)->Unit(benchmark::kMillisecond);

void BM_MakeMapLayers(benchmark::State& state) {
    QImageReader::setAllocationLimit(256);
    const auto atlas = placesdata::loadRegionAtlas();
    QString error;
    auto read = platform::geocode::GazetteerSource::fileLoader(resource("gazetteer", "json"))(&error);
    const QImage texture = QImageReader(resource("earth-day-8k", "jpg")).read();
    if (!atlas || !read || texture.isNull()) {
        state.SkipWithError("the map sources could not be read");
        return;
    }
    const auto gazetteer = std::make_shared<const platform::geocode::Gazetteer>(std::move(*read));
    for (auto _ : state) {
        auto layers = makeMapLayers(texture, &atlas.value(), gazetteer);
        benchmark::DoNotOptimize(layers);
    }
}
BENCHMARK(BM_MakeMapLayers)->Unit(benchmark::kMillisecond);

// Bytes the allocator hands out at this moment (small blocks and mapped
// ones alike); 0 where the C library cannot say.
double heapInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// What each part keeps once read: the heap in use after it less the heap
// before it, in MiB. The texture is the globe's and is left out.
void BM_HeapHeldByEachPart(benchmark::State& state) {
    constexpr double mebibyte = 1024.0 * 1024.0;
    double atlasBytes = 0, gazetteerBytes = 0, layersBytes = 0, outlineBytes = 0, labelBytes = 0;
    for (auto _ : state) {
        const double start = heapInUse();
        auto atlas = placesdata::loadRegionAtlas();
        const double afterAtlas = heapInUse();
        QString error;
        auto read = platform::geocode::GazetteerSource::fileLoader(resource("gazetteer", "json"))(&error);
        if (!atlas || !read) {
            state.SkipWithError("the map sources could not be read");
            return;
        }
        const auto gazetteer = std::make_shared<const platform::geocode::Gazetteer>(std::move(*read));
        const double afterGazetteer = heapInUse();
        {
            auto outlines = makeMapLayers(QImage(), &atlas.value(), nullptr);
            outlineBytes = heapInUse() - afterGazetteer;
            benchmark::DoNotOptimize(outlines);
        }
        const double beforeLabels = heapInUse();
        {
            auto labels = makeMapLayers(QImage(), nullptr, gazetteer);
            labelBytes = heapInUse() - beforeLabels;
            benchmark::DoNotOptimize(labels);
        }
        const double beforeLayers = heapInUse();
        auto layers = makeMapLayers(QImage(), &atlas.value(), gazetteer);
        layersBytes = heapInUse() - beforeLayers;
        atlasBytes = afterAtlas - start;
        gazetteerBytes = afterGazetteer - afterAtlas;
        benchmark::DoNotOptimize(layers);
    }
    state.counters["atlasMiB"] = atlasBytes / mebibyte;
    state.counters["gazetteerMiB"] = gazetteerBytes / mebibyte;
    state.counters["outlinesMiB"] = outlineBytes / mebibyte;
    state.counters["labelsMiB"] = labelBytes / mebibyte;
    state.counters["layersMiB"] = layersBytes / mebibyte;
}
BENCHMARK(BM_HeapHeldByEachPart)->Unit(benchmark::kMillisecond)->Iterations(1);

// One "Vm…:  N kB" line of this process's status, in bytes; 0 when missing.
double statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

// How far resident memory rises above where it was while `read` runs and
// what it made is dropped, in bytes. The high-water mark is reset first
// (Linux: "5" to clear_refs); 0 where that cannot be done.
template <typename Read>
double peakRiseWhile(Read&& read) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 0;
    clear.close();
    const double before = statusBytes("VmRSS");
    read();
    const double rise = statusBytes("VmHWM") - before;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return rise;
}

void BM_PeakWhileReadingEachPart(benchmark::State& state) {
    constexpr double mebibyte = 1024.0 * 1024.0;
    double atlasPeak = 0, outlinesPeak = 0, gazetteerPeak = 0;
    for (auto _ : state) {
        // The maps read the rings alone; lookups the whole atlas.
        outlinesPeak = peakRiseWhile([&] {
            if (!placesdata::loadRegionOutlines())
                state.SkipWithError("the region outlines could not be read");
        });
        atlasPeak = peakRiseWhile([&] {
            if (!placesdata::loadRegionAtlas())
                state.SkipWithError("the region outlines could not be read");
        });
        gazetteerPeak = peakRiseWhile([&] {
            QString error;
            if (!platform::geocode::GazetteerSource::fileLoader(resource("gazetteer", "json"))(&error))
                state.SkipWithError("the gazetteer could not be read");
        });
    }
    state.counters["atlasPeakMiB"] = atlasPeak / mebibyte;
    state.counters["outlinesPeakMiB"] = outlinesPeak / mebibyte;
    state.counters["gazetteerPeakMiB"] = gazetteerPeak / mebibyte;
}
BENCHMARK(BM_PeakWhileReadingEachPart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QGuiApplication>(argc, argv);
}
