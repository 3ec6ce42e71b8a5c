// The first decode of the share images' Earth texture at each width: the shipped day image read and scaled, then made a texture.
#include "Wayvista/share/EarthTextureCache.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_FirstTextureDecode(benchmark::State& state) {
    const int width = int(state.range(0));
    const QString path = QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/earth-day-8k.jpg");
    for (auto _ : state) {
        const auto texture = sitemere::EarthTexture::make(wayvista::EarthTextureCache::readImage(path, width), width);
        if (!texture)
            state.SkipWithError("the day image could not be read");
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_FirstTextureDecode)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
