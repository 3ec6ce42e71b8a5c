// One keystroke in the globe screen's search: the cruise and place hits for
// the new query over the shipped catalog (or one grown to 20,000 places) and
// three dozen cruises, the suggestion model's reset, and the rows the popup
// paints read back.
#include "PlacesData/PlacesData.h"
#include "Wayvista/screens/globe/GlobeSearch.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "bench/support/GrownCatalog.h"

#include <QHash>
#include <benchmark/benchmark.h>

namespace {

// The data one search runs over. It is built once per catalog size and then only read, so the
// benchmarks of a size share it.
struct World {
    sitemere::PlaceCatalog catalog;
    std::vector<sitemere::Cruise> cruises;
    sitemere::VisitLog log;
};

World makeWorld(std::size_t grownTo) {
    World result;
    // If the catalog does not load, it stays empty and the benchmarks still run; the "places"
    // counter then reads 0.
    if (auto places = placesdata::loadPlaceCatalog())
        result.catalog = grownTo ? benchsupport::grownCatalog(*places, grownTo) : *places;
    sitemere::PortCatalog ports;
    if (auto loaded = placesdata::loadPortCatalog())
        ports = *loaded;
    const char* ships[] = {"Aurora", "Polaris", "Seabreeze", "Odyssey", "Meridian", "Zephyr"};
    for (int n = 0; n < 36; ++n) {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = QStringLiteral("Voyage %1").arg(n);
        // The 36 cruises share six ships, six cruises to a ship, so a query that matches a ship's
        // name can hit several cruises.
        cruise.ship = QString::fromLatin1(ships[n % 6]);
        cruise.line = QStringLiteral("Northern Star Line");
        // The check for an empty port list also keeps the modulo below from dividing by zero; the
        // cruises then have no calls. Otherwise the stride spreads the calls over the catalog:
        // cruise 2, stop 3 takes index 14 + 39 = 53, wrapped to the number of ports.
        for (int stop = 0; stop < 6 && !ports.ports().empty(); ++stop)
            cruise.calls.push_back(ports.ports()[std::size_t(n * 7 + stop * 13) % ports.ports().size()]);
        result.cruises.push_back(cruise);
    }
    QHash<QString, sitemere::VisitSummary> entries;
    // Every fifth place counts as visited once, so 20,000 places give 4,000 entries if their ids
    // are distinct.
    for (std::size_t index = 0; index < result.catalog.places().size(); index += 5)
        entries.insert(result.catalog.places()[index].id, sitemere::VisitSummary{{}, 1, false, 0});
    result.log = sitemere::VisitLog(entries);
    return result;
}

// The shipped catalog, or (grown) one of 20,000 places.
const World& world(bool grown) {
    // Each world is made at the first call that asks for it and kept until the program ends.
    // Repeated runs of a benchmark reuse it, and a run filtered to the shipped catalog never grows
    // the large one.
    if (grown) {
        static const World large = makeWorld(20000);
        return large;
    }
    static const World shipped = makeWorld(0);
    return shipped;
}

template <std::size_t N>
void searchKeystrokes(benchmark::State& state, const QString (&queries)[N], bool grown) {
    // Fetched before the loop, so making the world is not timed.
    const World& data = world(grown);
    wayvista::GlobeSearchModel model;
    std::size_t next = 0;
    for (auto _ : state) {
        // The model lives across iterations, so each query replaces the previous one's results.
        // The index wraps at the array's length: with nine queries, the tenth iteration starts
        // again at the first.
        model.setQuery(queries[next++ % N], data.catalog, data.cruises, data.log);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            // Keeps the compiler from dropping reads whose results are otherwise unused.
            benchmark::DoNotOptimize(model.data(index, wayvista::kit::SearchRow::ContentRole));
            benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
        }
    }
    state.counters["places"] = double(data.catalog.places().size());
    state.counters["cruises"] = double(data.cruises.size());
}

// The reported time is an average over this mix of short and longer queries, not the cost of one
// of them.
const QString someMatch[] = {QStringLiteral("z"),    QStringLiteral("zo"),   QStringLiteral("zoo"),
                             QStringLiteral("san"),  QStringLiteral("au"),   QStringLiteral("aur"),
                             QStringLiteral("park"), QStringLiteral("yank"), QStringLiteral("ber")};
// A typo that matches nothing: every place and cruise is looked at.
const QString noMatch[] = {QStringLiteral("qxz"), QStringLiteral("qxzv")};

void BM_SearchKeystroke(benchmark::State& state) {
    searchKeystrokes(state, someMatch, false);
}
// Two queries take turns here, so even without matches the text differs from one iteration to the
// next.
void BM_SearchKeystrokeNoMatch(benchmark::State& state) {
    searchKeystrokes(state, noMatch, false);
}
void BM_SearchKeystroke20000(benchmark::State& state) {
    searchKeystrokes(state, someMatch, true);
}
void BM_SearchKeystrokeNoMatch20000(benchmark::State& state) {
    searchKeystrokes(state, noMatch, true);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystrokeNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystrokeNoMatch20000)->Unit(benchmark::kMicrosecond);

} // namespace
