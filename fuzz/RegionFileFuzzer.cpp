// Feeds arbitrary bytes to the region-file decoder. Whatever it accepts must
// answer lookups near its own outlines exactly as walking the regions in order
// does, which checks the spatial index against odd geometry.
#include "domain/regions/RegionAtlas.h"
#include "tests/support/PlainRegionLookup.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using sitemere::GeoPoint;
using sitemere::GeoRegion;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void probe(const sitemere::RegionAtlas& atlas, const GeoPoint& point) {
    check(atlas.country(point) == testsupport::plainRegionLookup(atlas.countries(), point));
    check(atlas.state(point) == testsupport::plainRegionLookup(atlas.states(), point));
}

void probeAround(const sitemere::RegionAtlas& atlas, const std::vector<GeoRegion>& regions, int& budget) {
    for (const GeoRegion& region : regions) {
        for (const auto& ring : region.rings) {
            for (std::size_t i = 0; i < ring.size() && budget > 0; ++i, --budget) {
                const auto& a = ring[i];
                const auto& b = ring[(i + 1) % ring.size()];
                probe(atlas, {a[1], a[0]});
                probe(atlas, {(a[1] + b[1]) / 2, (a[0] + b[0]) / 2});
                probe(atlas, {a[1] + 0.05, a[0] - 0.05});
            }
        }
        if (budget <= 0)
            return;
        const auto& box = region.bounds;
        probe(atlas, {(box[1] + box[3]) / 2, (box[0] + box[2]) / 2});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto atlas = sitemere::RegionAtlas::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!atlas.ok()) {
        (void)atlas.error().describe();
        return 0;
    }
    int budget = 200;
    probeAround(*atlas, atlas->countries(), budget);
    probeAround(*atlas, atlas->states(), budget);
    probe(*atlas, {0, 0});
    probe(*atlas, {std::nan(""), 1});
    probe(*atlas, {89.99, 179.99});
    return 0;
}
