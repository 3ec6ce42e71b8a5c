// One keystroke in the globe screen's search: the cruise and place hits for
// the new query over the shipped catalog and three dozen cruises, the
// suggestion model's reset, and the rows the popup paints read back.
#include "PlacesData/PlacesData.h"
#include "Wayvista/screens/globe/GlobeSearch.h"
#include "Wayvista/screens/kit/SearchRow.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

struct World {
    sitemere::PlaceCatalog catalog;
    std::vector<sitemere::Cruise> cruises;
    sitemere::VisitLog log;
};

const World& world() {
    static const World made = [] {
        World result;
        if (auto places = placesdata::loadPlaceCatalog())
            result.catalog = *places;
        sitemere::PortCatalog ports;
        if (auto loaded = placesdata::loadPortCatalog())
            ports = *loaded;
        const char* ships[] = {"Aurora", "Polaris", "Seabreeze", "Odyssey", "Meridian", "Zephyr"};
        for (int n = 0; n < 36; ++n) {
            sitemere::Cruise cruise;
            cruise.id = QUuid::createUuid();
            cruise.name = QStringLiteral("Voyage %1").arg(n);
            cruise.ship = QString::fromLatin1(ships[n % 6]);
            cruise.line = QStringLiteral("Northern Star Line");
            for (int stop = 0; stop < 6 && !ports.ports().empty(); ++stop)
                cruise.calls.push_back(ports.ports()[std::size_t(n * 7 + stop * 13) % ports.ports().size()]);
            result.cruises.push_back(cruise);
        }
        QHash<QString, sitemere::VisitSummary> entries;
        for (std::size_t index = 0; index < result.catalog.places().size(); index += 5)
            entries.insert(result.catalog.places()[index].id, sitemere::VisitSummary{{}, 1, false, 0});
        result.log = sitemere::VisitLog(entries);
        return result;
    }();
    return made;
}

template <std::size_t N>
void searchKeystrokes(benchmark::State& state, const QString (&queries)[N]) {
    const World& data = world();
    wayvista::GlobeSearchModel model;
    std::size_t next = 0;
    for (auto _ : state) {
        model.setQuery(queries[next++ % N], data.catalog, data.cruises, data.log);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            benchmark::DoNotOptimize(model.data(index, wayvista::kit::SearchRow::ContentRole));
            benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
        }
    }
    state.counters["places"] = double(data.catalog.places().size());
    state.counters["cruises"] = double(data.cruises.size());
}

void BM_SearchKeystroke(benchmark::State& state) {
    static const QString queries[] = {QStringLiteral("z"),    QStringLiteral("zo"),   QStringLiteral("zoo"),
                                      QStringLiteral("san"),  QStringLiteral("au"),   QStringLiteral("aur"),
                                      QStringLiteral("park"), QStringLiteral("yank"), QStringLiteral("ber")};
    searchKeystrokes(state, queries);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

// A typo that matches nothing: every place and cruise is looked at.
void BM_SearchKeystrokeNoMatch(benchmark::State& state) {
    static const QString queries[] = {QStringLiteral("qxz"), QStringLiteral("qxzv")};
    searchKeystrokes(state, queries);
}
BENCHMARK(BM_SearchKeystrokeNoMatch)->Unit(benchmark::kMicrosecond);

} // namespace
