// One reload of the app model over a personal store file of typical size:
// 1,000 place records, 3,000 visits and 50 cruises, against the shipped place
// catalog and against a generated catalog of 5,000 places; and a grown store
// of 2,500 records with 10,000 visits. The model's globe is bound to it, as
// in the program, so a reload also hands the globe its pins.
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "domain/support/UserDefaults.h"
#include "records/StoreSchema.h"

#include "platform/store/Container.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

using namespace wayvista;

namespace {

// CPU time of every thread of this process, in ms: a cold reload reads its
// tables on the thread pool, which the main thread's time leaves out.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class MapDefaults : public sitemere::UserDefaults {
  public:
    std::optional<QJsonValue> value(const QString& key) const override {
        return m_values.contains(key) ? std::optional(m_values.value(key)) : std::nullopt;
    }
    void setValue(const QString& key, const QJsonValue& value) override { m_values.insert(key, value); }

  private:
    QHash<QString, QJsonValue> m_values;
};

sitemere::PlaceCatalog generatedCatalog(int count) {
    using K = sitemere::PlaceKind;
    static const char* countries[] = {"US", "GB", "DE", "JP", "BR", "AU", "ZA", "FR"};
    std::vector<sitemere::Place> places;
    for (int i = 0; i < count; ++i) {
        sitemere::Place place;
        place.id = QStringLiteral("place-%1").arg(i);
        place.name = QStringLiteral("Place %1").arg(i);
        place.latitude = -60 + (i * 37 % 1200) / 10.0;
        place.longitude = -180 + (i * 53 % 3600) / 10.0;
        place.country = QString::fromLatin1(countries[i % 8]);
        switch (i % 4) {
        case 0:
            place.kinds = {K::zoo};
            break;
        case 1:
            place.kinds = {K::aquarium};
            break;
        case 2:
            place.kinds = {K::nationalPark};
            place.isUSNationalPark = i % 8 == 2;
            break;
        default:
            place.kinds = {K::venue};
            place.tenants = {{QStringLiteral("Team %1").arg(i), sitemere::league::allCases[size_t(i / 4 % 13)]}};
        }
        places.push_back(std::move(place));
    }
    return sitemere::PlaceCatalog(std::move(places), QStringLiteral("bench"), QStringLiteral("now"));
}

sitemere::PlaceCatalog shippedCatalog() {
    auto loaded = placesdata::loadPlaceCatalog();
    return loaded ? *loaded : sitemere::PlaceCatalog();
}

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<platform::store::Container> container;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<GlobeBinding> binding;

    QString storePath() const { return folder.filePath(QStringLiteral("bench.store")); }
    // Opens the store file again: a new connection whose engine has read
    // nothing, and a main context with no objects.
    void reopen() {
        container.reset();
        auto opened = platform::store::Container::open(
            records::StoreSchema::schema(), {platform::store::Configuration::Storage::onDisk, storePath(), false});
        if (!opened)
            std::abort();
        container = std::move(opened).value();
    }
};

// `recordCount` records (catalog places first, then ids the catalog does not
// know), `visitsEach` dated visits each, and 50 cruises of four ports.
std::unique_ptr<Fixture> makeFixture(const sitemere::PlaceCatalog& catalog, int recordCount = 1000,
                                     int visitsEach = 3) {
    auto made = std::make_unique<Fixture>();
    Fixture& fixture = *made;
    fixture.reopen();
    auto& context = fixture.container->mainContext();
    const auto& places = catalog.places();
    for (int i = 0; i < recordCount; ++i) {
        const QString id = size_t(i) < places.size() ? places[size_t(i)].id : QStringLiteral("unknown-%1").arg(i);
        records::PlaceRecord record(id);
        record.setCreated(sitemere::Date{double(i)});
        record.setWantToGo(i % 7 == 0);
        context.insert(record);
        for (int v = 0; v < visitsEach; ++v) {
            records::VisitEntry visit(sitemere::Date{700'000'000.0 + i * 86'400.0 + v * 3'600.0});
            visit.setRecord(record);
        }
    }
    for (int c = 0; c < 50; ++c) {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = QStringLiteral("Cruise %1").arg(c);
        cruise.status = sitemere::cruiseStatus::allCases[size_t(c % 3)];
        cruise.startDate = sitemere::Date{700'000'000.0 + c * 1'000'000.0};
        cruise.endDate = cruise.startDate->addingSeconds(7 * 86'400.0);
        for (int p = 0; p < 4; ++p) {
            const double latitude = -40 + (c * 7 + p * 3) % 80;
            const double longitude = -170 + (c * 13 + p * 29) % 340;
            const sitemere::CruisePort port{QStringLiteral("port-%1-%2").arg(c).arg(p),
                                            QStringLiteral("Port %1").arg(p),
                                            QStringLiteral("US"),
                                            QStringLiteral("Caribbean"),
                                            latitude,
                                            longitude};
            if (p == 0)
                cruise.start = port;
            else if (p == 3)
                cruise.end = port;
            else
                cruise.calls.push_back(port);
        }
        records::CruiseRecord record(cruise);
        context.insert(record);
    }
    if (!context.save())
        std::abort();
    fixture.model = std::make_unique<AppModel>(std::make_shared<MapDefaults>(), StartupCatalogs::of(catalog));
    fixture.binding = std::make_unique<GlobeBinding>(*fixture.model);
    fixture.model->reload(context);
    return made;
}

void reloadWarm(benchmark::State& state, const sitemere::PlaceCatalog& catalog) {
    const auto fixture = makeFixture(catalog);
    auto& context = fixture->container->mainContext();
    for (auto _ : state)
        fixture->model->reload(context);
    state.counters["catalogPlaces"] = double(catalog.places().size());
    state.counters["visitedPlaces"] = double(fixture->model->log().visitedIDs().size());
}

// The store opened anew, as at the program's start: the reload also reads
// every row from the file. The model still holds the previous reload's
// records, so replacing them is part of the work.
void reloadCold(benchmark::State& state, const sitemere::PlaceCatalog& catalog, int recordCount = 1000,
                int visitsEach = 3) {
    const auto fixture = makeFixture(catalog, recordCount, visitsEach);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture->reopen();
        state.ResumeTiming();
        const double start = processCpuMs();
        fixture->model->reload(fixture->container->mainContext());
        cpu += processCpuMs() - start;
    }
    state.counters["allThreadsCpuMs"] = cpu / double(state.iterations());
    state.counters["catalogPlaces"] = double(catalog.places().size());
    state.counters["visits"] = double(recordCount * visitsEach);
}

// The part of a cold reload that reads the tables into the context, with
// the previous objects already let go: what the store costs on its own.
void BM_ReadTablesCold10000Visits(benchmark::State& state) {
    const auto fixture = makeFixture(shippedCatalog(), 2500, 4);
    fixture->model.reset();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture->reopen();
        state.ResumeTiming();
        const double start = processCpuMs();
        const auto loaded = fixture->container->mainContext().load(
            {records::PlaceRecord::entityName, records::VisitEntry::entityName, records::HomeSetting::entityName,
             records::CruiseRecord::entityName});
        cpu += processCpuMs() - start;
        if (!loaded)
            state.SkipWithError("the tables could not be read");
    }
    state.counters["allThreadsCpuMs"] = cpu / double(state.iterations());
}

void BM_ReloadShippedCatalog(benchmark::State& state) {
    reloadWarm(state, shippedCatalog());
}
void BM_ReloadShippedCatalogCold(benchmark::State& state) {
    reloadCold(state, shippedCatalog());
}
void BM_ReloadGenerated5000(benchmark::State& state) {
    reloadWarm(state, generatedCatalog(5000));
}
void BM_ReloadGenerated5000Cold(benchmark::State& state) {
    reloadCold(state, generatedCatalog(5000));
}
void BM_ReloadShippedCatalogCold10000Visits(benchmark::State& state) {
    reloadCold(state, shippedCatalog(), 2500, 4);
}

} // namespace

BENCHMARK(BM_ReloadShippedCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadShippedCatalogCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadGenerated5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadGenerated5000Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadShippedCatalogCold10000Visits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTablesCold10000Visits)->Unit(benchmark::kMillisecond);
