// Region lookups over a full atlas and photo matching at library scale. The
// shipped regions.json is used when the data bundle has one; otherwise a
// generated atlas of about 4,000 regions stands in.
#include "PlacesData/DataBundle.h"
#include "PlacesData/PlacesData.h"
#include "domain/photos/PhotoMatch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

using namespace sitemere;

namespace {

// Jagged star-shaped outlines on a lattice of cells, like simplified borders.
RegionAtlas generatedAtlas() {
    // The fixed seed repeats the same outlines on each run with the same standard library. Jitter
    // only shrinks a radius, to between 60 and 100 percent, so the radius passed to outline is an
    // upper limit.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.6, 1.0);
    std::vector<GeoRegion> regions;
    // x is longitude and y is latitude. The lambda shares one random generator across calls, so
    // changing the order or the vertex counts changes every later outline.
    const auto outline = [&](double cx, double cy, double radius, int vertices) {
        GeoRegion::Ring ring;
        for (int v = 0; v < vertices; ++v) {
            // The angle stops one step short of a full turn, so the first point is not repeated at
            // the end. Angles only increase around the centre, which keeps the jagged outline from
            // crossing itself.
            const double angle = 2 * std::numbers::pi * v / vertices;
            const double r = radius * jitter(random);
            ring.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
        }
        return ring;
    };
    int id = 0;
    // 21 rows of 60 cells give 1,260 countries. A radius of up to 3.2 in a cell with a half-width
    // of 3 lets neighbours overlap slightly, while the jitter also leaves gaps.
    for (double lat = -55; lat < 70; lat += 6)
        for (double lon = -180; lon < 180; lon += 6) {
            regions.emplace_back(QString::number(id), QStringLiteral("Country %1").arg(id), GeoRegion::Kind::country,
                                 std::vector<GeoRegion::Ring>{outline(lon + 3, lat + 3, 3.2, 600)});
            ++id;
        }
    for (double lat = -55; lat < 70; lat += 2)
        for (double lon = -180; lon < 180; lon += 2) {
            // The limit counts the countries too, leaving 3,040 states. The break ends just the
            // current row, and each later row stops at its first check. States thus fill 16 rows
            // of 180 and part of a 17th, from latitude -55 to about -21; farther north the
            // generated atlas has none.
            if (regions.size() >= 4300)
                break;
            regions.emplace_back(QStringLiteral("X-%1").arg(id), QStringLiteral("State %1").arg(id),
                                 GeoRegion::Kind::state,
                                 std::vector<GeoRegion::Ring>{outline(lon + 1, lat + 1, 1.1, 150)});
            ++id;
        }
    return RegionAtlas(QStringLiteral("generated"), std::move(regions));
}

const RegionAtlas& atlas() {
    static const RegionAtlas instance = [] {
        if (const auto bundle = placesdata::findBundle(placesdata::candidateFolders());
            bundle && QFileInfo::exists(QDir(*bundle).filePath(QStringLiteral("regions.json")))) {
            // loadRegionAtlas takes no path, so the folder is set before the call.
            placesdata::setBundlePathForTesting(*bundle);
            // A regions.json that exists but fails to load falls through to the generated atlas.
            if (auto loaded = placesdata::loadRegionAtlas(); loaded.ok()) {
                // Times from the two atlases are not comparable, so the one in use is named, on
                // stderr to keep it out of the results on stdout.
                std::fprintf(stderr, "shipped atlas %s: %zu countries, %zu states\n", qPrintable(loaded->version()),
                             loaded->countries().size(), loaded->states().size());
                return std::move(loaded).value();
            }
        }
        RegionAtlas generated = generatedAtlas();
        std::fprintf(stderr, "generated atlas: %zu countries, %zu states\n", generated.countries().size(),
                     generated.states().size());
        return generated;
    }();
    return instance;
}

// Random points that lie inside a country outline (not merely near one).
const std::vector<GeoPoint>& inlandPoints() {
    static const std::vector<GeoPoint> points = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> lat(-56, 72), lon(-180, 180);
        std::vector<GeoPoint> found;
        // Draws until enough points are accepted, so the loop needs an atlas with land in this
        // range; it would not end with an empty one.
        while (found.size() < 20000) {
            // Braces evaluate left to right, so latitude is drawn first and the sequence stays
            // fixed.
            const GeoPoint point{lat(random), lon(random)};
            const GeoRegion* country = atlas().country(point);
            // country() can also return a region that the point lies outside of, hence the second
            // test.
            if (country && country->contains(point))
                found.push_back(point);
        }
        return found;
    }();
    return points;
}

void countryLookup(benchmark::State& state) {
    // The first call loads the atlas and picks the points, which must happen before timing starts.
    const auto& points = inlandPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas().country(points[i]));
        i = (i + 1) % points.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(countryLookup);

void countryAndStateLookup(benchmark::State& state) {
    const auto& points = inlandPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas().country(points[i]));
        benchmark::DoNotOptimize(atlas().state(points[i]));
        i = (i + 1) % points.size();
    }
    // Each pass makes two lookups, so the rate counts single lookups and can be set beside
    // countryLookup.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(countryAndStateLookup);

// Points at sea, which go through the coastal pass.
void offshoreLookup(benchmark::State& state) {
    static const std::vector<GeoPoint> points = [] {
        std::mt19937 random(13);
        std::uniform_real_distribution<double> lat(-56, 72), lon(-180, 180);
        std::vector<GeoPoint> found;
        while (found.size() < 2000) {
            const GeoPoint point{lat(random), lon(random)};
            // Points near a coast that still get a country are left out; the ones kept are those
            // where the lookup ends with no result.
            if (!atlas().country(point))
                found.push_back(point);
        }
        return found;
    }();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas().country(points[i]));
        i = (i + 1) % points.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(offshoreLookup);

void matchLibrary(benchmark::State& state) {
    std::mt19937 random(17);
    const auto& land = inlandPoints();
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pickLand(0, land.size() - 1);
    const PlaceKind kinds[] = {PlaceKind::zoo, PlaceKind::aquarium, PlaceKind::venue, PlaceKind::nationalPark};
    std::vector<Place> places;
    for (int i = 0; i < 5000; ++i) {
        const GeoPoint at = land[pickLand(random)];
        Place place;
        place.id = QStringLiteral("p%1").arg(i);
        place.name = QStringLiteral("Place %1").arg(i);
        place.latitude = at.latitude;
        place.longitude = at.longitude;
        place.kinds = {kinds[i % 4]};
        place.isUSNationalPark = i % 97 == 0;
        places.push_back(place);
    }
    // Most photos near a place, the rest anywhere on land; dated over ten years.
    std::normal_distribution<double> near(0, 0.01);
    std::uniform_real_distribution<double> day(0, 3650);
    // Must follow the loop that fills places, because the upper bound is read from its size here.
    std::uniform_int_distribution<std::size_t> pickPlace(0, places.size() - 1);
    std::vector<PhotoPoint> photos;
    for (int i = 0; i < 50000; ++i) {
        GeoPoint at = land[pickLand(random)];
        // Seven in ten, or 35,000 photos, move next to a random place; the other 15,000 keep the
        // land point drawn above. A moved photo is not checked again, so it may land just outside
        // a country.
        if (i % 10 < 7) {
            const Place& place = places[pickPlace(random)];
            at = {place.latitude + near(random), place.longitude + near(random)};
        }
        // Fractional days become seconds, up to 3650 * 86400.
        photos.push_back({at.latitude, at.longitude, Date{day(random) * 86400}});
    }
    for (auto _ : state) {
        // inlandPoints has already loaded the atlas, so its loading is not part of the first pass.
        const auto result = PhotoMatch::match(photos, places, &atlas(), [](double) {});
        benchmark::DoNotOptimize(result.places.size());
        state.counters["places"] = double(result.places.size());
        state.counters["countries"] = double(result.countries.size());
        state.counters["states"] = double(result.states.size());
    }
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(matchLibrary)->Unit(benchmark::kMillisecond);

void loadShippedAtlas(benchmark::State& state) {
    // Called for its side effects: the atlas is chosen and reported before timing, even when this
    // benchmark runs alone.
    atlas();
    const auto bundle = placesdata::findBundle(placesdata::candidateFolders());
    QFile file(bundle ? QDir(*bundle).filePath(QStringLiteral("regions.json")) : QString());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no shipped regions.json");
        return;
    }
    // Read once up front, so the loop times parsing without disk access. Each parsed atlas is a
    // temporary destroyed within the pass, so freeing it is included in the time, unlike in
    // loadPlaceFile.
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(RegionAtlas::fromData(bytes).ok());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(loadShippedAtlas)->Unit(benchmark::kMillisecond);

} // namespace
