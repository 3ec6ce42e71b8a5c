// Clustering at the globe's starting zoom, and share cards as the share
// screen and the poster make them (with the day texture when it is present).
#include "bench/support/QtBenchmarkMain.h"
#include "domain/clustering/Clusterer.h"
#include "domain/share/EarthTexture.h"
#include "domain/share/ShareCard.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImageReader>

#include <cmath>
#include <numbers>
#include <random>

using namespace sitemere;

namespace {

// Pins bunched around a few dozen centres, as catalog places are.
std::vector<ClusterInput> catalogLikePins(int count) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lat(-45, 60);
    std::uniform_real_distribution<double> lon(-180, 180);
    std::normal_distribution<double> spread(0, 4);
    std::vector<GeoPoint> centres;
    for (int k = 0; k < 40; ++k)
        centres.push_back({lat(random), lon(random)});
    std::vector<ClusterInput> pins;
    for (int k = 0; k < count; ++k) {
        const GeoPoint& c = centres[static_cast<std::size_t>(k) % centres.size()];
        pins.push_back(
            {{std::clamp(c.latitude + spread(random), -89.0, 89.0), c.longitude + spread(random)}, k % 24, k % 5 == 0});
    }
    return pins;
}

// The globe's clustering radius at its starting distance of 4.4 globe radii
// (zoom level 7) in an 800-point view: 22 points as an angle.
double defaultZoomRadius() {
    const int level = static_cast<int>(std::floor(std::log(4.4 - 1) / std::log(1.18)));
    return (1 + std::pow(1.18, level + 0.5) - 1) * 44 * std::tan(16 * std::numbers::pi / 180) / 800;
}

void BM_ClusterDefaultZoom(benchmark::State& state) {
    const auto pins = catalogLikePins(static_cast<int>(state.range(0)));
    const double radius = defaultZoomRadius();
    std::size_t clusters = 0;
    for (auto _ : state) {
        const auto result = Clusterer::cluster(pins, radius);
        clusters = result.clusters.size();
        benchmark::DoNotOptimize(result.clusters.data());
    }
    state.counters["clusters"] = static_cast<double>(clusters);
}
BENCHMARK(BM_ClusterDefaultZoom)->Arg(5000)->Unit(benchmark::kMillisecond);

const EarthTexture* dayTexture() {
    static const std::optional<EarthTexture> texture = [] {
        QImageReader::setAllocationLimit(1024);
        const QImage image(QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/earth-day-8k.jpg"));
        return EarthTexture::make(image, 4096);
    }();
    return texture ? &*texture : nullptr;
}

ShareCard::Input sampleInput() {
    ShareCard::Input input;
    input.headline = QStringLiteral("My places so far");
    input.bigNumber = QStringLiteral("128");
    input.bigLabel = QStringLiteral("places visited");
    input.facts = {{QStringLiteral("23"), QStringLiteral("countries")},
                   {QStringLiteral("5"), QStringLiteral("continents")}};
    for (int k = 0; k < 6; ++k)
        input.rows.push_back(
            {QStringLiteral("Collection %1").arg(k), 3 * k + 1, 30, 0x3b82f6u + 0x1000u * k, Glyph::paw});
    for (const ClusterInput& pin : catalogLikePins(3000))
        input.pins.push_back({pin.point, 0x22c55e, pin.visited});
    input.center = {30, -40};
    input.brand = QStringLiteral("Wayvista");
    input.tagline = QStringLiteral("Zoos · Aquariums · National Parks · Stadiums · Wayvista");
    return input;
}

void renderAndEncode(benchmark::State& state, ShareCard::Format format, int scale) {
    const EarthTexture* texture = dayTexture();
    state.counters["textured"] = texture ? 1 : 0;
    const ShareCard::Input input = sampleInput();
    for (auto _ : state) {
        const auto image = ShareCard::render(input, format, scale, texture);
        const auto png = image ? ShareCard::png(*image) : std::nullopt;
        if (!png)
            state.SkipWithError("no image");
        benchmark::DoNotOptimize(png);
    }
}

void BM_PortraitCard(benchmark::State& state) {
    renderAndEncode(state, ShareCard::Format::portrait, 1);
}
BENCHMARK(BM_PortraitCard)->Unit(benchmark::kMillisecond);

void BM_StoryCard(benchmark::State& state) {
    renderAndEncode(state, ShareCard::Format::story, 1);
}
BENCHMARK(BM_StoryCard)->Unit(benchmark::kMillisecond);

void BM_Poster(benchmark::State& state) {
    renderAndEncode(state, ShareCard::Format::portrait, 3);
}
BENCHMARK(BM_Poster)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Share cards draw text, which needs the application object.
int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QGuiApplication>(argc, argv);
}
