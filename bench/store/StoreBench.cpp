// The record store at the size of a well-used personal store: 1,000 place
// records with 3,000 visits and 50 cruises, on this machine's disk.
#include "records/CruiseRecord.h"
#include "records/Fetch.h"
#include "records/PlaceRecords.h"
#include "records/StoreSchema.h"

#include "platform/store/Container.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

using namespace records;
using platform::store::Configuration;
using platform::store::Container;
using platform::store::Context;
using sitemere::Date;

namespace {

sitemere::Cruise makeCruise(int n) {
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Cruise %1").arg(n);
    cruise.ship = QStringLiteral("Ship");
    cruise.startDate = Date{700'000'000.0 + n * 86400.0};
    cruise.endDate = cruise.startDate->addingSeconds(7 * 86400.0);
    for (int i = 0; i < 5; ++i)
        cruise.calls.push_back({QStringLiteral("port-%1").arg(i), QStringLiteral("Port %1").arg(i),
                                QStringLiteral("NO"), QString(), 50.0 + i, 5.0 + i});
    cruise.start = cruise.calls.front();
    cruise.end = cruise.calls.back();
    return cruise;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture() : path(dir.filePath(QStringLiteral("Wayvista.store"))) {
        auto container = open();
        Context& context = container->mainContext();
        for (int p = 0; p < 1000; ++p) {
            PlaceRecord record(QStringLiteral("place-%1").arg(p));
            record.setWantToGo(p % 7 == 0);
            context.insert(record);
            for (int v = 0; v < 3; ++v) {
                VisitEntry visit(v == 2 ? std::nullopt : std::optional<Date>(Date{600'000'000.0 + p * 1000.0 + v}));
                visit.setRating((p + v) % 6);
                visit.setNote(QStringLiteral("A note about the visit"));
                (void)visit.setRecord(record);
            }
        }
        for (int c = 0; c < 50; ++c)
            context.insert(CruiseRecord(makeCruise(c)));
        if (!context.save())
            std::abort();
    }

    std::unique_ptr<Container> open() const {
        auto opened = Container::open(StoreSchema::schema(), {Configuration::Storage::onDisk, path, false});
        if (!opened)
            std::abort();
        return std::move(opened).value();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// What a reload reads: place records oldest first with their summaries, and
// the cruises newest first as domain values.
void fetchAndSummarise(Context& context, benchmark::State& state) {
    auto places = fetch<PlaceRecord>(context, PlaceRecord::byCreated());
    auto cruises = fetch<CruiseRecord>(context, CruiseRecord::newestFirst());
    if (!places || !cruises || places->size() != 1000 || cruises->size() != 50) {
        state.SkipWithError("unexpected store contents");
        return;
    }
    qint64 visits = 0;
    for (const PlaceRecord& place : *places)
        visits += place.summary().visitCount();
    for (const CruiseRecord& cruise : *cruises)
        benchmark::DoNotOptimize(cruise.cruise());
    benchmark::DoNotOptimize(visits);
}

void BM_FetchAndSummarise_NewContext(benchmark::State& state) {
    auto container = fixture().open();
    for (auto _ : state) {
        auto context = container->makeContext();
        fetchAndSummarise(*context, state);
    }
}
BENCHMARK(BM_FetchAndSummarise_NewContext)->Unit(benchmark::kMillisecond);

void BM_FetchAndSummarise_LoadedContext(benchmark::State& state) {
    auto container = fixture().open();
    fetchAndSummarise(container->mainContext(), state);
    for (auto _ : state)
        fetchAndSummarise(container->mainContext(), state);
}
BENCHMARK(BM_FetchAndSummarise_LoadedContext)->Unit(benchmark::kMillisecond);

// Start-up: the file is checked before it is used.
void BM_OpenFetchAndSummarise(benchmark::State& state) {
    for (auto _ : state) {
        auto container = fixture().open();
        fetchAndSummarise(container->mainContext(), state);
    }
}
BENCHMARK(BM_OpenFetchAndSummarise)->Unit(benchmark::kMillisecond);

void BM_SaveOneNewVisit(benchmark::State& state) {
    auto container = fixture().open();
    Context& context = container->mainContext();
    const auto places = fetch<PlaceRecord>(context);
    size_t next = 0;
    for (auto _ : state) {
        VisitEntry visit(Date::now());
        (void)visit.setRecord((*places)[next++ % places->size()]);
        if (!context.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneNewVisit)->Unit(benchmark::kMillisecond);

} // namespace
