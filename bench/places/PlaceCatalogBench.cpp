// Loading the place file and one keystroke of the globe's search field, over
// the shipped file (what users meet) and over a generated file of 5,000
// places; loading also the shipped places grown to 20,000.
#include "PlacesData/DataBundle.h"
#include "bench/support/GrownCatalog.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/support/Json.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

using namespace sitemere;

namespace {

// Measures how long place files take to parse and how long one search takes. Three functions each
// build their bytes once, on first use, and hand out a reference to them; their addresses also
// name the data set when a benchmark is registered. The load benchmark parses those bytes again on
// each pass, while the search benchmark takes a catalog that was parsed before timing starts.
// Everything generated follows from the loop index alone, so runs can be compared. Missing shipped
// data ends the benchmark with an error instead of timing an empty input.
constexpr int placeCount = 5000;

QByteArray generatedPlaceFile() {
    static const char* const stems[] = {"Lake", "River", "Mount", "Grand", "Saint", "Port",  "Zürich", "Bay",
                                        "Old",  "Red",   "Nuevo", "São",   "Green", "North", "Cedar",  "Córdoba"};
    static const char* const nouns[] = {"Zoo", "Aquarium", "National Park", "Stadium", "Arena", "Field"};
    static const char* const areas[] = {"California", "Ontario", "Bavaria", "Île-de-France", "Texas", "Queensland"};
    static const char* const countries[] = {"US", "CA", "DE", "FR", "US", "AU"};
    std::vector<Place> places;
    places.reserve(placeCount);
    for (int i = 0; i < placeCount; ++i) {
        Place place;
        place.id = QStringLiteral("place-%1").arg(i);
        const int noun = i % 6;
        // The noun changes with each place and the stem after every six, so the words repeat after
        // 96 places and the number keeps names distinct. For i = 100 the noun index is 4 and the
        // stem index is 16 % 16 = 0, which gives "Lake Arena 100".
        place.name = QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(stems[(i / 6) % 16]), QString::fromUtf8(nouns[noun]))
                         .arg(i);
        // Steps of a tenth of a degree, from -60 to 59.9 here and from -180 to 179.9 for
        // longitude. For i = 100, 3700 % 1200 = 100 gives latitude -50, and 7100 % 3600 = 3500
        // gives longitude 170.
        place.latitude = -60 + (i * 37 % 1200) / 10.0;
        place.longitude = -180 + (i * 71 % 3600) / 10.0;
        place.country = QString::fromLatin1(countries[i % 6]);
        place.area = QString::fromUtf8(areas[(i / 3) % 6]);
        switch (noun) {
        case 0:
            place.kinds = {PlaceKind::zoo};
            break;
        case 1:
            place.kinds = {PlaceKind::aquarium};
            break;
        case 2:
            place.kinds = {PlaceKind::nationalPark};
            place.isUSNationalPark = place.country == QLatin1String("US");
            break;
        default: {
            place.kinds = {PlaceKind::venue};
            // The index runs from 0 to 12, so allCases must keep at least 13 entries.
            const League first = league::allCases[static_cast<std::size_t>(i % 13)];
            place.tenants.push_back({QStringLiteral("Team %1").arg(i), first});
            // This branch sees only nouns 3 to 5, and of those only noun 4 falls on multiples of
            // four. The second team therefore goes to i = 4, 16, 28 and so on, all of them arenas.
            if (i % 4 == 0)
                place.tenants.push_back({QStringLiteral("United %1").arg(i), League::mls});
        }
        }
        places.push_back(std::move(place));
    }
    const PlaceCatalog::File file{1, QStringLiteral("2026.1"), QStringLiteral("2026-01-02T00:00:00Z"), places};
    return json::encode(file.toJson());
}

const QByteArray& generatedFile() {
    static const QByteArray bytes = generatedPlaceFile();
    return bytes;
}

// Empty when the data bundle has no place file; its benchmarks then say so.
const QByteArray& shippedFile() {
    static const QByteArray bytes = [] {
        const auto bundle = placesdata::findBundle(placesdata::candidateFolders());
        // Without a bundle the file name is empty, open() fails and the result is an empty array,
        // just as for a file that can't be read.
        QFile file(bundle ? QDir(*bundle).filePath(QStringLiteral("places.json")) : QString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The shipped places grown to 20,000, as bench_startgrowth starts the
// program with; empty without a shipped file.
const QByteArray& grownFile() {
    static const QByteArray bytes = [] {
        // A shipped file that is missing or fails to parse gives empty bytes here, which
        // loadPlaceFile reports as a skip.
        const auto shipped = PlaceCatalog::fromData(shippedFile());
        if (!shipped)
            return QByteArray();
        const PlaceCatalog grown = benchsupport::grownCatalog(*shipped, 20000);
        return json::encode(PlaceCatalog::File{1, grown.version(), grown.built(), grown.places()}.toJson());
    }();
    return bytes;
}

using PlaceFile = const QByteArray& (*)();

const PlaceCatalog& catalogOf(PlaceFile placeFile) {
    // The first call builds both catalogs, whichever one is asked for, so callers must fetch
    // theirs before the timed loop.
    static const PlaceCatalog generated = PlaceCatalog::fromData(generatedFile()).value();
    static const PlaceCatalog shipped = [] {
        auto loaded = PlaceCatalog::fromData(shippedFile());
        return loaded ? std::move(loaded).value() : PlaceCatalog();
    }();
    // Compares function addresses. Any function other than shippedFile, grownFile included, gets
    // the generated catalog.
    return placeFile == &shippedFile ? shipped : generated;
}

void loadPlaceFile(benchmark::State& state, PlaceFile placeFile) {
    // Reading, generating or growing the file happens here, outside the timed loop.
    const QByteArray& bytes = placeFile();
    if (bytes.isEmpty()) {
        state.SkipWithError("no place file");
        return;
    }
    std::size_t places = 0;
    for (auto _ : state) {
        auto result = PlaceCatalog::fromData(bytes);
        benchmark::DoNotOptimize(result);
        // Dropping the catalog is not part of loading it.
        state.PauseTiming();
        // The count has to be read before the next line moves the result away. A failed parse is
        // still timed and shows as 0 places.
        places = result ? result->places().size() : 0;
        { const auto dropped = std::move(result); }
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["places"] = static_cast<double>(places);
}
// Registration stores just the function's address; the bytes are made when the benchmark runs.
BENCHMARK_CAPTURE(loadPlaceFile, shipped, &shippedFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPlaceFile, generated, &generatedFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPlaceFile, grown, &grownFile)->Unit(benchmark::kMillisecond);

// The globe's search field: 12 results over every place.
void searchKeystroke(benchmark::State& state, PlaceFile placeFile, const char* query) {
    const PlaceCatalog& places = catalogOf(placeFile);
    // Also true when the shipped file exists but did not parse.
    if (places.places().empty()) {
        state.SkipWithError("no place file");
        return;
    }
    const QString text = QString::fromUtf8(query);
    std::size_t found = 0;
    for (auto _ : state) {
        auto result = places.search(text, 12);
        found = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["places"] = static_cast<double>(places.places().size());
    state.counters["found"] = static_cast<double>(found);
}
// Many name prefixes: the scan stops early.
BENCHMARK_CAPTURE(searchKeystroke, shippedCommonPrefix, &shippedFile, "sa")->Unit(benchmark::kMicrosecond);
// "Grand" and "Green" supply the matches: places 18 to 23 and 72 to 77 make twelve, enough to fill
// the result within the first 78 places.
BENCHMARK_CAPTURE(searchKeystroke, generatedCommonPrefix, &generatedFile, "gr")->Unit(benchmark::kMicrosecond);
// Few or no name prefixes: every name, area and team is looked at.
BENCHMARK_CAPTURE(searchKeystroke, shippedFullScan, &shippedFile, "zuri")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchKeystroke, generatedFullScan, &generatedFile, "zuri")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchKeystroke, shippedNoMatch, &shippedFile, "qqq")->Unit(benchmark::kMicrosecond);
// No generated name, area or team contains "qqq".
BENCHMARK_CAPTURE(searchKeystroke, generatedNoMatch, &generatedFile, "qqq")->Unit(benchmark::kMicrosecond);

} // namespace
