// Kills a writer while it makes a new record store, at points spread evenly
// over the time making one takes, and opens the store afterwards as the next
// launch would. Every one of those launches must open a working store: the
// "refused" counter must stay 0, and no temporary file may be left behind.
//
//   bench_store_creation_kills [--benchmark_filter=...]
#include "tests/platform/store/writer/KillDuringCreation.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 120;

// The median time from "opening" to "opened" for a new store on this disk.
std::chrono::nanoseconds openingTime(const QTemporaryDir& dir) {
    std::vector<std::chrono::nanoseconds> times;
    for (int i = 0; i < 7; ++i) {
        const auto outcome = storekill::run(
            STORE_CRASH_WRITER, dir.filePath(QStringLiteral("measure%1/Wayvista.store").arg(i)), std::nullopt);
        if (outcome.writerOpened)
            times.push_back(outcome.openingTook);
    }
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_KillWhileANewStoreIsMade(benchmark::State& state) {
    QTemporaryDir dir;
    const auto opening = openingTime(dir);
    if (opening.count() == 0) {
        state.SkipWithError("the writer could not open a new store");
        return;
    }
    int run = 0, refused = 0, noFile = 0, midway = 0, afterOpen = 0, leftovers = 0;
    for (auto _ : state) {
        // Spread over 0 to 120 % of the opening time, so the last kills land
        // just after it as well.
        const auto delay = opening * 6 * run / (5 * (runs - 1));
        const auto outcome =
            storekill::run(STORE_CRASH_WRITER, dir.filePath(QStringLiteral("run%1/Wayvista.store").arg(run)), delay);
        ++run;
        if (!outcome.started) {
            state.SkipWithError("the writer did not start");
            return;
        }
        if (outcome.refused) {
            ++refused;
            std::fprintf(stderr, "run %d refused: %s\n", run, qPrintable(*outcome.refused));
        }
        leftovers += outcome.leftovers;
        if (outcome.writerOpened)
            ++afterOpen;
        else if (outcome.storeExisted)
            ++midway;
        else
            ++noFile;
    }
    state.counters["opening_ms"] = std::chrono::duration<double, std::milli>(opening).count();
    state.counters["refused"] = refused;
    state.counters["leftovers"] = leftovers;
    state.counters["killed_before_the_file_existed"] = noFile;
    state.counters["killed_with_the_file_in_place"] = midway;
    state.counters["killed_after_it_opened"] = afterOpen;
    if (refused > 0 || leftovers > 0)
        state.SkipWithError("a launch after a kill was refused or found temporary files");
}
BENCHMARK(BM_KillWhileANewStoreIsMade)->Iterations(runs)->Unit(benchmark::kMillisecond);

} // namespace
