// The program's start to its first globe frame as the data grows: with the
// shipped catalog and an empty store, with a catalog grown to 20,000 places,
// and with a store of 2,500 place records and 10,000 visits. The program runs
// with WAYVISTA_EXIT_AFTER_FIRST_FRAME and prints "first frame" once that
// frame is swapped; an iteration is the time from starting the process to
// reading that line. The counter peak_MiB is the program's peak resident
// memory up to that frame.
//
// The grown catalog is given to the program as a copy of it whose data folder
// (share/wayvista beside its own folder, which the program looks in first)
// holds the grown place file beside the shipped ports and regions; nothing
// in the program is told it is being measured.
//
// WAYVISTA_BENCH_PROGRAM names another build of the program to start (one
// built before a change, to measure both in one sitting); its Info.json must
// lie beside it.
//
// Run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1200x24".
#include "PlacesData/DataBundle.h"
#include "PlacesData/PlacesData.h"
#include "bench/support/FirstFrameStart.h"
#include "bench/support/GrownCatalog.h"
#include "bench/support/QtBenchmarkMain.h"
#include "platform/store/Container.h"
#include "records/PlaceRecords.h"
#include "records/SharedModelContainer.h"
#include "records/StoreSchema.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

enum class Data { shipped, grownCatalog, manyVisits };

// A copy of the program with the catalog grown to `count` places in its data
// folder; the program's path, or nothing when it could not be made.
// The program to start.
QString builtProgram() {
    const QString named = qEnvironmentVariable("WAYVISTA_BENCH_PROGRAM");
    return named.isEmpty() ? QStringLiteral(WAYVISTA_PROGRAM) : named;
}

std::optional<QString> programWithGrownCatalog(const QDir& root, std::size_t count) {
    const auto bundle = placesdata::bundlePath();
    auto shipped = placesdata::loadPlaceCatalog();
    if (!bundle || !shipped)
        return std::nullopt;
    const sitemere::PlaceCatalog grown = benchsupport::grownCatalog(*shipped, count);
    const QString data = root.filePath(QStringLiteral("share/wayvista/") + QLatin1String(placesdata::bundleName));
    if (!QDir().mkpath(data) || !QDir().mkpath(root.filePath(QStringLiteral("bin"))))
        return std::nullopt;
    const sitemere::PlaceCatalog::File file{1, grown.version(), grown.built(), grown.places()};
    QFile places(QDir(data).filePath(QStringLiteral("places.json")));
    if (!places.open(QIODevice::WriteOnly) || places.write(sitemere::json::encode(file.toJson())) < 0)
        return std::nullopt;
    places.close();
    for (const char* name : {"ports.json", "regions.json"})
        if (!QFile::link(QDir(*bundle).filePath(QLatin1String(name)), QDir(data).filePath(QLatin1String(name))))
            return std::nullopt;
    // The program with its info file beside it, as installed.
    const QString program = root.filePath(QStringLiteral("bin/Wayvista"));
    const QDir built = QFileInfo(builtProgram()).dir();
    if (!QFile::copy(builtProgram(), program) ||
        !QFile::copy(built.filePath(QStringLiteral("Info.json")), root.filePath(QStringLiteral("bin/Info.json"))))
        return std::nullopt;
    return program;
}

// Adds 2,500 records of catalog places with four dated visits each to the
// store the first start made under `home`.
bool addVisits(const QDir& home) {
    QDirIterator found(home.path(), {records::storeFileName}, QDir::Files, QDirIterator::Subdirectories);
    if (!found.hasNext())
        return false;
    const QString path = found.next();
    auto shipped = placesdata::loadPlaceCatalog();
    if (!shipped)
        return false;
    auto opened = platform::store::Container::open(records::StoreSchema::schema(),
                                                   {platform::store::Configuration::Storage::onDisk, path, false});
    if (!opened)
        return false;
    auto& context = (*opened)->mainContext();
    const auto& places = shipped->places();
    for (std::size_t i = 0; i < 2500; ++i) {
        records::PlaceRecord record(places[i % places.size()].id +
                                    (i < places.size() ? QString() : QStringLiteral("~x")));
        record.setCreated(sitemere::Date{double(i)});
        record.setWantToGo(i % 7 == 0);
        context.insert(record);
        for (int v = 0; v < 4; ++v) {
            records::VisitEntry visit(sitemere::Date{700'000'000.0 + double(i) * 86'400.0 + v * 3'600.0});
            if (!visit.setRecord(record))
                return false;
        }
    }
    return bool(context.save());
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const auto data = Data(state.range(0));
    QTemporaryDir home;
    QTemporaryDir install;
    QString program = builtProgram();
    if (data == Data::grownCatalog) {
        const auto copy = programWithGrownCatalog(QDir(install.path()), 20000);
        if (!copy) {
            state.SkipWithError("the grown catalog could not be laid out");
            return;
        }
        program = *copy;
    }
    const QProcessEnvironment environment = benchsupport::firstFrameEnvironment(QDir(home.path()));
    const auto start = [&] { return benchsupport::millisecondsToFirstFrame(program, environment); };
    // The first start makes the store and fills the caches.
    if (!start()) {
        state.SkipWithError("the program showed no first frame");
        return;
    }
    if (data == Data::manyVisits && !addVisits(QDir(home.path()))) {
        state.SkipWithError("the visits could not be added");
        return;
    }
    double peakTotal = 0;
    int peaks = 0;
    for (auto _ : state) {
        std::optional<double> peakMiB;
        const std::optional<double> milliseconds =
            benchsupport::millisecondsToFirstFrame(program, environment, &peakMiB);
        if (!milliseconds) {
            state.SkipWithError("the program showed no first frame");
            return;
        }
        state.SetIterationTime(*milliseconds * 1e-3);
        if (peakMiB) {
            peakTotal += *peakMiB;
            ++peaks;
        }
    }
    // The resident memory at its peak up to the first frame, on average.
    if (peaks > 0)
        state.counters["peak_MiB"] = peakTotal / peaks;
}

BENCHMARK(BM_StartToFirstFrame)
    ->ArgNames({"data"}) // 0 shipped, 1 a 20,000-place catalog, 2 10,000 visits
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithApplication<QApplication>(argc, argv, "xcb");
}
