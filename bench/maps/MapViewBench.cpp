// One repaint of the interactive map as the local map sheet shows it: 900 × 680
// points, the shipped texture, outlines and city names, and 400 place pins
// within 150 km. "Moved" pans the camera a little before every repaint, so the
// whole picture is drawn each time, as while dragging.
//
// Runs under QT_QPA_PLATFORM=offscreen on one thread.
#include "Wayvista/screens/maps/MapSources.h"
#include "Wayvista/screens/maps/PlacePin.h"
#include "platform/maps/MapView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace wayvista;
using platform::maps::MapPin;
using platform::maps::MapView;

namespace {

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_maps";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Denver, with pins spread evenly over the 150 km circle.
const platform::maps::Coordinate centre{39.74, -104.99};

std::vector<MapPin> pins(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<MapPin> result;
    for (int i = 0; i < count; ++i) {
        const double km = 150 * std::sqrt(unit(random));
        const double bearing = 2 * 3.14159265358979 * unit(random);
        result.push_back({QString::number(i),
                          {centre.latitude + km * std::cos(bearing) / 111.2,
                           centre.longitude + km * std::sin(bearing) / (111.2 * std::cos(centre.latitude * 0.01745))},
                          14});
    }
    return result;
}

void BM_MapRepaint(benchmark::State& state) {
    application();
    const bool moved = state.range(0) != 0;
    MapView view(MapView::Mode::interactive);
    view.resize(900, 680);
    view.setLayers(MapSources::shared().layers().result());
    view.setCamera({centre, 345'000, 0, 0});
    view.setPins(pins(400));
    const sitemere::Glyph glyphs[] = {sitemere::Glyph::paw, sitemere::Glyph::fish, sitemere::Glyph::mountain,
                                      sitemere::Glyph::baseball};
    const QColor tints[] = {QColor(0x4A, 0xDE, 0x80), QColor(0x22, 0xD3, 0xEE), QColor(0xFB, 0xBF, 0x24),
                            QColor(0xF4, 0x3F, 0x5E)};
    view.setPinPainter([&](QPainter& painter, const MapPin& pin, const QPointF& at, bool selected) {
        const int n = pin.id.toInt();
        paintPlacePin(painter, at, {glyphs[n % 4], tints[n % 4], n % 3 == 0}, selected);
    });
    QImage target(view.size(), QImage::Format_RGB32);
    long frame = 0;
    for (auto _ : state) {
        if (moved) {
            auto camera = view.camera();
            camera.center.longitude = centre.longitude + 0.01 * double(++frame % 20);
            view.setCamera(camera);
        }
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MapRepaint)->Arg(1)->ArgName("moved")->Unit(benchmark::kMillisecond);

// The same view zoomed out to a continent, where many outlines and names show.
void BM_MapRepaintContinent(benchmark::State& state) {
    application();
    MapView view(MapView::Mode::interactive);
    view.resize(900, 680);
    view.setLayers(MapSources::shared().layers().result());
    view.setCamera({centre, 5'000'000, 0, 0});
    view.setPins(pins(400));
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MapRepaintContinent)->Unit(benchmark::kMillisecond);

// The local map of a place on a great lake's shore (Chicago), panned a little
// before every repaint: the lake's ring runs far beyond the view.
void BM_MapRepaintLakeShore(benchmark::State& state) {
    application();
    const platform::maps::Coordinate chicago{41.95, -87.66};
    MapView view(MapView::Mode::interactive);
    view.resize(900, 680);
    view.setLayers(MapSources::shared().layers().result());
    view.setCamera({chicago, 345'000, 0, 0});
    QImage target(view.size(), QImage::Format_RGB32);
    long frame = 0;
    for (auto _ : state) {
        auto camera = view.camera();
        camera.center.longitude = chicago.longitude + 0.01 * double(++frame % 20);
        view.setCamera(camera);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MapRepaintLakeShore)->Unit(benchmark::kMillisecond);

} // namespace
