// A photo scan as the person runs it, from the click on "Find Places in My
// Photos" to its results on screen, over tagged JPEGs this benchmark writes
// into a temporary Pictures folder: taken at every place of the shipped
// catalog in turn, a few metres from it, one in eight without a position,
// so that the results list nearly every place (the shipped region outlines,
// the program's allocator settings). Each round first times
// `exiv2 -g Exif.GPSInfo` over the same files, the floor of reading their
// positions, then the scan; the page cache is warmed before the first round.
//
// Counters: scan_s and exiv2_s, the medians of the rounds, and ratio, the
// median of each round's scan over its own exiv2 run; longest_pass_ms, the
// longest pass of the GUI thread's event loop from the click until the
// results have settled (the rows they make as they come into view
// included), and longest_pass_cpu_ms, the most CPU time the GUI thread spent
// in one pass; before_MiB, the resident memory before the first scan,
// scan_peak_MiB, the peak while scans ran, above before_MiB, and
// after_MiB, what stays above it once they are done. The argument is the
// number of photos; above 5,000 the first 5,000 are copied into more
// folders, and exiv2 is timed only when its command line holds them all.
// The second argument is how long, in milliseconds, the sheet shows before
// the click, as a person reads it (the outlines start loading meanwhile).
//
// Run with nothing else on the machine's cores to tell: exiv2 reads on one.
#include "Wayvista/MemoryTuning.h"
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/photos/PhotoScanResults.h"
#include "Wayvista/screens/photos/PhotoScanView.h"
#include "platform/bundle/BundleInfo.h"
#include "records/SharedModelContainer.h"
#include "tools/photo-testdata/TestPhotos.h"

#include "bench/support/QtBenchmarkMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

using namespace wayvista;

namespace {

constexpr int writtenPhotos = 5000;
// exiv2's command line: the names of this many photos fit in it.
constexpr int mostNamesForExiv2 = 20000;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// "VmRSS" or "VmHWM" of this process, in MiB.
double memoryMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Lets the peak resident memory start again from what is resident now.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A temporary home whose Pictures folder holds the photos.
class PhotoHome {
  public:
    PhotoHome(const std::vector<sitemere::Place>& places, int photos) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(name, m_dir.filePath(QString::fromLatin1(name)).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("XDG_CONFIG_HOME")));
        QFile dirs(m_dir.filePath(QStringLiteral("XDG_CONFIG_HOME/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_PICTURES_DIR=\"" + pictures().toUtf8() + "\"\n");
        dirs.close();
        const QString first = pictures() + QStringLiteral("/0");
        QDir().mkpath(first);
        for (int index = 0; index < std::min(photos, writtenPhotos) && !places.empty(); ++index) {
            const sitemere::Place& place = places[std::size_t(index) % places.size()];
            phototestdata::TestPhoto photo;
            if (index % 8 != 7) {
                photo.latitude = place.latitude + 0.0001 * (index % 5);
                photo.longitude = place.longitude - 0.0001 * (index % 3);
            }
            photo.dateTimeOriginal = QStringLiteral("20%1:%2:%3 12:00:00")
                                         .arg(15 + index % 10)
                                         .arg(1 + index % 12, 2, 10, QLatin1Char('0'))
                                         .arg(1 + index % 28, 2, 10, QLatin1Char('0'));
            if (index % 3 == 0)
                photo.offsetTimeOriginal = QStringLiteral("+01:00");
            const QString name = QStringLiteral("photo-%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
            if (phototestdata::writeJpeg(first + QLatin1Char('/') + name, photo))
                ++m_written;
        }
        // Copies with names and files of their own: each is read as a photo.
        for (int folder = 1; m_written < photos; ++folder) {
            const QString copies = pictures() + QStringLiteral("/%1").arg(folder);
            QDir().mkpath(copies);
            for (const QString& name : QDir(first).entryList(QDir::Files)) {
                if (m_written >= photos)
                    break;
                QFile source(first + QLatin1Char('/') + name);
                QFile copy(copies + QLatin1Char('/') + name);
                if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) &&
                    copy.write(source.readAll()) > 0)
                    ++m_written;
            }
        }
    }

    QString pictures() const { return m_dir.filePath(QStringLiteral("Pictures")); }
    int written() const { return m_written; }

    // Every photo's path below Pictures.
    QStringList photoNames() const {
        QStringList names;
        for (const QString& folder : QDir(pictures()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& name : QDir(pictures() + QLatin1Char('/') + folder).entryList(QDir::Files))
                names << folder + QLatin1Char('/') + name;
        return names;
    }

  private:
    QTemporaryDir m_dir;
    int m_written = 0;
};

// Seconds that `exiv2 -g Exif.GPSInfo` takes over the photos, run in the
// Pictures folder with names relative to it; none when it cannot run.
std::optional<double> exiv2Seconds(const PhotoHome& home, const QStringList& names) {
    QProcess exiv2;
    exiv2.setWorkingDirectory(home.pictures());
    exiv2.setStandardOutputFile(QProcess::nullDevice());
    exiv2.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    exiv2.start(QStringLiteral("exiv2"), QStringList{QStringLiteral("-g"), QStringLiteral("Exif.GPSInfo")} + names);
    if (!exiv2.waitForStarted() || !exiv2.waitForFinished(600000))
        return std::nullopt;
    return double(clock.nsecsElapsed()) * 1e-9;
}

struct Passes {
    double longest = 0;
    double mostCpu = 0;
};

void BM_PhotoScanClickToResults(benchmark::State& state) {
    QTemporaryDir storeHome;
    platform::bundle::BundleInfo::setMainForTesting(
        platform::bundle::BundleInfo(QJsonObject{{QStringLiteral("WayvistaAppGroup"), QStringLiteral("group.bench")}}));
    auto opened = records::openModelContainer({QStringLiteral("group.bench"), storeHome.path(), false});
    if (!opened.container) {
        state.SkipWithError("no store");
        return;
    }
    auto defaults =
        std::make_shared<SuiteDefaults>(platform::defaults::Suite(storeHome.filePath(QStringLiteral("defaults.json"))));
    AppModel model(defaults, StartupCatalogs::fromBundle());
    auto* binding = new GlobeBinding(model, &model);
    if (model.catalog().places().empty()) {
        state.SkipWithError("no shipped place catalog");
        return;
    }
    const PhotoHome home(model.catalog().places(), int(state.range(0)));
    if (home.written() != state.range(0)) {
        state.SkipWithError("the test photos were not written");
        return;
    }

    const QStringList names = home.photoNames();
    const bool withExiv2 = names.size() <= mostNamesForExiv2;
    // Warm the page cache, and exiv2 itself.
    if (withExiv2 && !exiv2Seconds(home, names)) {
        state.SkipWithError("exiv2 could not run; install it (Debian: exiv2)");
        return;
    }
    for (const QString& name : names) {
        QFile photo(home.pictures() + QLatin1Char('/') + name);
        if (photo.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(photo.readAll().size());
    }

    const double before = memoryMiB("VmRSS:");
    resetPeakMemory();
    std::vector<double> scans, floors, ratios;
    Passes passes;
    int hits = 0;
    for (auto _ : state) {
        std::optional<double> floor;
        if (withExiv2) {
            floor = exiv2Seconds(home, names);
            floors.push_back(floor.value_or(0));
        }

        PhotoScanView view(ScreenEnvironment{model, opened.container->mainContext(), binding->globe()}, [] {});
        view.resize(700, 760);
        view.show();
        // As long as the person reads the sheet before clicking.
        QElapsedTimer reading;
        reading.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        while (reading.elapsed() < state.range(1));
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer pass;
        pass.start();
        double cpu = threadCpuMs();
        view.startButton()->click();
        std::optional<double> shown;
        qint64 settledAt = 0;
        // Until the results show, and half a second beyond for the rows they
        // make afterwards.
        while (clock.elapsed() < 600000 && (!shown || clock.elapsed() < settledAt + 500)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            passes.longest = std::max(passes.longest, double(pass.nsecsElapsed()) * 1e-6);
            passes.mostCpu = std::max(passes.mostCpu, threadCpuMs() - cpu);
            if (!shown && view.currentPage() == view.results()) {
                shown = double(clock.nsecsElapsed()) * 1e-9;
                settledAt = clock.elapsed();
            }
            pass.start();
            cpu = threadCpuMs();
        }
        if (!shown) {
            state.SkipWithError("the scan never showed its results");
            return;
        }
        state.SetIterationTime(*shown);
        scans.push_back(*shown);
        if (floor && *floor > 0)
            ratios.push_back(*shown / *floor);
        hits = int(view.results()->newHits().size());
    }
    state.counters["scan_s"] = median(scans);
    if (withExiv2) {
        state.counters["exiv2_s"] = median(floors);
        state.counters["ratio"] = median(ratios);
    }
    state.counters["longest_pass_ms"] = passes.longest;
    state.counters["longest_pass_cpu_ms"] = passes.mostCpu;
    state.counters["places"] = hits;
    state.counters["before_MiB"] = before;
    state.counters["scan_peak_MiB"] = memoryMiB("VmHWM:") - before;
    state.counters["after_MiB"] = memoryMiB("VmRSS:") - before;
    std::fprintf(stderr,
                 "%d photos, clicked after %lld ms: scan %.3f s, exiv2 -g Exif.GPSInfo %.3f s, longest pass %.1f ms\n",
                 home.written(), static_cast<long long>(state.range(1)), median(scans), median(floors), passes.longest);
}
BENCHMARK(BM_PhotoScanClickToResults)
    ->Args({writtenPhotos, 0})
    ->Args({writtenPhotos, 2000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoScanClickToResults)
    ->Args({50000, 2000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    memory::tuneAllocator();
    return benchsupport::runWithApplication<QApplication>(argc, argv);
}
