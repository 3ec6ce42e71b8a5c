// The atlas answers through a spatial index; it must give exactly what walking
// the regions in order gives.
#include "domain/regions/RegionAtlas.h"
#include "tests/support/PlainRegionLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using namespace sitemere;

namespace {

// Jagged star-shaped rings with vertices on a 0.05° lattice, so that test
// points on the same lattice land exactly on vertices and edges.
GeoRegion::Ring starRing(std::mt19937& random, double cx, double cy, double radius, int vertices) {
    std::uniform_real_distribution<double> jitter(0.3, 1.0);
    GeoRegion::Ring ring;
    for (int v = 0; v < vertices; ++v) {
        const double angle = 2 * std::numbers::pi * v / vertices;
        const double r = radius * jitter(random);
        ring.push_back(
            {std::round((cx + r * std::cos(angle)) * 20) / 20, std::round((cy + r * std::sin(angle)) * 20) / 20});
    }
    return ring;
}

std::vector<GeoRegion> randomRegions(std::mt19937& random, GeoRegion::Kind kind, int count) {
    std::uniform_real_distribution<double> lon(-180, 180), lat(-85, 85), size(0.2, 15);
    std::uniform_int_distribution<int> vertexCount(3, 400), ringCount(1, 3);
    std::vector<GeoRegion> regions;
    for (int i = 0; i < count; ++i) {
        const double cx = lon(random), cy = lat(random), radius = size(random);
        std::vector<GeoRegion::Ring> rings;
        for (int r = ringCount(random); r > 0; --r)
            rings.push_back(starRing(random, cx + (r - 1) * radius * 0.3, cy, radius / r, vertexCount(random)));
        regions.emplace_back(QString::number(i), QString::number(i), kind, std::move(rings));
    }
    return regions;
}

} // namespace

TEST(RegionIndex, AnswersExactlyAsTheOrderedWalk) {
    std::mt19937 random(20240611);
    std::vector<GeoRegion> regions = randomRegions(random, GeoRegion::Kind::country, 150);
    const std::vector<GeoRegion> states = randomRegions(random, GeoRegion::Kind::state, 150);
    regions.insert(regions.end(), states.begin(), states.end());
    const RegionAtlas atlas("test", regions);

    std::uniform_real_distribution<double> lon(-185, 185), lat(-90, 90);
    std::uniform_int_distribution<int> pick(0, 299), vertex(0, 2);
    int found = 0, compared = 0;
    for (int i = 0; i < 40000; ++i) {
        GeoPoint point{lat(random), lon(random)};
        if (i % 4 == 0) {
            // Vertices, edges and lattice points of the outlines themselves.
            const GeoRegion& region = regions[pick(random)];
            const GeoRegion::Ring& ring = region.rings[0];
            const GeoRegion::Vertex& a = ring[std::size_t(i) % ring.size()];
            const GeoRegion::Vertex& b = ring[(std::size_t(i) + 1) % ring.size()];
            const double t = vertex(random) * 0.5;
            point = {a[1] + t * (b[1] - a[1]), a[0] + t * (b[0] - a[0])};
        } else if (i % 4 == 1) {
            point = {std::round(point.latitude * 20) / 20, std::round(point.longitude * 20) / 20};
        }
        const GeoRegion* country = atlas.country(point);
        const GeoRegion* state = atlas.state(point);
        const GeoRegion* expectedCountry = testsupport::plainRegionLookup(atlas.countries(), point);
        const GeoRegion* expectedState = testsupport::plainRegionLookup(atlas.states(), point);
        ASSERT_EQ(country, expectedCountry) << point.latitude << ", " << point.longitude;
        ASSERT_EQ(state, expectedState) << point.latitude << ", " << point.longitude;
        found += (country != nullptr) + (state != nullptr);
        compared += 2;
    }
    // The sample must exercise both outcomes.
    EXPECT_GT(found, compared / 10);
    EXPECT_LT(found, compared);
}

// The lookups skip rings and edges by their boxes: points just off long
// outlines (thousands of vertices, several levels of boxes), among islands,
// at sea between neighbours and near a pole must still find the outline that
// holds them or the nearest one within the margin.
TEST(RegionIndex, CoastalPassAnswersExactlyAsTheOrderedWalk) {
    std::mt19937 random(20261216);
    std::vector<GeoRegion> regions;
    const struct {
        double cx, cy, radius;
        int vertices;
    } outlines[] = {
        {10, 50, 6, 6000}, {14, 52, 3, 2500}, {-40, 84, 5, 4000}, {120, -10, 0.4, 700}, {121, -10, 0.5, 40}};
    for (const auto& outline : outlines) {
        const int i = int(regions.size());
        regions.emplace_back(QString::number(i), QString::number(i), GeoRegion::Kind::country,
                             std::vector<GeoRegion::Ring>{
                                 starRing(random, outline.cx, outline.cy, outline.radius, outline.vertices),
                                 starRing(random, outline.cx, outline.cy, outline.radius / 4, outline.vertices / 8)});
    }
    // An archipelago: many rings, looked at by groups of nearby ones.
    std::vector<GeoRegion::Ring> islands;
    std::uniform_real_distribution<double> spread(-4, 4);
    for (int k = 0; k < 60; ++k)
        islands.push_back(starRing(random, 100 + spread(random), 5 + spread(random), 0.3, 24 + k));
    regions.emplace_back(QStringLiteral("islands"), QStringLiteral("islands"), GeoRegion::Kind::country,
                         std::move(islands));
    const RegionAtlas atlas("test", regions);

    std::uniform_int_distribution<std::size_t> pick(0, regions.size() - 1);
    std::uniform_real_distribution<double> offset(-0.25, 0.25);
    int coastal = 0;
    for (int i = 0; i < 10000; ++i) {
        const GeoRegion& region = regions[pick(random)];
        const GeoRegion::Ring& ring = region.rings[std::size_t(i) % region.rings.size()];
        const GeoRegion::Vertex& v = ring[std::size_t(i * 7919) % ring.size()];
        const GeoPoint point{v[1] + offset(random), v[0] + offset(random)};
        const GeoRegion* country = atlas.country(point);
        ASSERT_EQ(country, testsupport::plainRegionLookup(atlas.countries(), point))
            << point.latitude << ", " << point.longitude;
        const bool inside =
            std::any_of(regions.begin(), regions.end(), [&](const GeoRegion& r) { return r.contains(point); });
        coastal += country && !inside;
    }
    // Many points must be decided by the coastal pass itself.
    EXPECT_GT(coastal, 500);
}
