#include "domain/clustering/Clusterer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

using sitemere::Clusterer;
using sitemere::ClusterInput;
using sitemere::GeoPoint;
using sitemere::PinCluster;

namespace {

constexpr double degree = std::numbers::pi / 180;

ClusterInput pin(double lat, double lon, bool visited = false, int style = 0) {
    return {{lat, lon}, style, visited};
}

std::vector<std::vector<int>> membersOf(const sitemere::Clustering& clustering) {
    std::vector<std::vector<int>> result;
    for (size_t i = 0; i < clustering.clusters.size(); ++i) {
        result.push_back(clustering.members(int(i)));
        EXPECT_EQ(clustering.clusters[i].count(), int(result.back().size())) << i;
    }
    return result;
}

double squaredChord(const GeoPoint& a, const GeoPoint& b) {
    const auto u = a.unitVector();
    const auto v = b.unitVector();
    return (v[0] - u[0]) * (v[0] - u[0]) + (v[1] - u[1]) * (v[1] - u[1]) + (v[2] - u[2]) * (v[2] - u[2]);
}

// What a plain pairwise pass gives: seeds in order (visited first), each
// taking every untaken placeable pin within the chord.
std::vector<std::vector<int>> pairwiseClusters(const std::vector<ClusterInput>& inputs, double radius) {
    const double chord = 2 * std::sin(std::min(std::numbers::pi, radius) * 0.5);
    std::vector<int> seeds;
    for (const bool visited : {true, false})
        for (int i = 0; i < int(inputs.size()); ++i)
            if (inputs[size_t(i)].visited == visited)
                seeds.push_back(i);
    std::vector<sitemere::Vector3> units;
    for (const ClusterInput& input : inputs)
        units.push_back(input.point.unitVector());
    const auto squared = [&](int a, int b) {
        const auto& u = units[size_t(a)];
        const auto& v = units[size_t(b)];
        return (v[0] - u[0]) * (v[0] - u[0]) + (v[1] - u[1]) * (v[1] - u[1]) + (v[2] - u[2]) * (v[2] - u[2]);
    };
    std::vector<bool> taken(inputs.size(), false);
    std::vector<std::vector<int>> clusters;
    for (const int s : seeds) {
        if (taken[size_t(s)])
            continue;
        std::vector<int> members{s};
        taken[size_t(s)] = true;
        const bool placed = std::isfinite(inputs[size_t(s)].point.latitude);
        for (int j = 0; placed && radius > 0 && j < int(inputs.size()); ++j) {
            if (!taken[size_t(j)] && std::isfinite(inputs[size_t(j)].point.latitude) &&
                squared(s, j) <= chord * chord) {
                members.push_back(j);
                taken[size_t(j)] = true;
            }
        }
        std::sort(members.begin(), members.end());
        clusters.push_back(members);
    }
    if (!(radius > 0)) { // one cluster per pin, in list order
        std::sort(clusters.begin(), clusters.end());
    }
    return clusters;
}
} // namespace

TEST(Clusterer, NoInputsGiveNoClustersWhateverTheRadius) {
    for (double radius : {0.1, 0.0, -1.0, std::nan("")})
        EXPECT_TRUE(Clusterer::cluster({}, radius).clusters.empty()) << radius;
}

TEST(Clusterer, RadiusNotAboveZeroKeepsEveryPinAlone) {
    const std::vector<ClusterInput> inputs = {pin(10.123456789, 20.987654321, false, 3),
                                              pin(10.123456789, 20.987654321, true, 1)};
    for (double radius : {0.0, -0.5, std::nan("")}) {
        const auto clustering = Clusterer::cluster(inputs, radius);
        const auto& clusters = clustering.clusters;
        ASSERT_EQ(clusters.size(), 2u) << radius;
        EXPECT_EQ(clusters[0], (PinCluster{1, 0, 3, inputs[0].point.unitVector(), inputs[0].point}));
        EXPECT_EQ(clusters[1], (PinCluster{1, 1, 1, inputs[1].point.unitVector(), inputs[1].point}));
        EXPECT_EQ(clustering.clusterOfPin, (std::vector<int>{0, 1}));
    }
}

TEST(Clusterer, MembershipLimitIsInclusive) {
    // At a radius of π the chord is exactly 2, which antipodes reach exactly.
    EXPECT_EQ(Clusterer::cluster({pin(0, 0), pin(0, 180)}, std::numbers::pi).clusters.size(), 1u);

    // Find the last longitude within the chord of a small radius, then step one
    // representable value beyond it.
    const double radius = 3 * degree;
    const double chord = 2 * std::sin(radius * 0.5);
    const double limit = chord * chord;
    double inside = 0;
    double outside = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (inside + outside) / 2;
        (squaredChord({0, 0}, {0, mid}) <= limit ? inside : outside) = mid;
    }
    while (squaredChord({0, 0}, {0, std::nextafter(inside, 10.0)}) <= limit)
        inside = std::nextafter(inside, 10.0);
    const double beyond = std::nextafter(inside, 10.0);
    EXPECT_EQ(membersOf(Clusterer::cluster({pin(0, 0), pin(0, inside)}, radius)),
              (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(membersOf(Clusterer::cluster({pin(0, 0), pin(0, beyond)}, radius)),
              (std::vector<std::vector<int>>{{0}, {1}}));
}

TEST(Clusterer, VisitedPinsSeedFirst) {
    // Index 2 (unvisited) and 5 (visited) are close; the others lie far apart.
    const std::vector<ClusterInput> inputs = {pin(0, 0),  pin(0, 40),    pin(50, 10.01),
                                              pin(0, 80), pin(-40, 120), pin(50, 10, true)};
    const auto clustering = Clusterer::cluster(inputs, 1 * degree);
    EXPECT_EQ(membersOf(clustering), (std::vector<std::vector<int>>{{2, 5}, {0}, {1}, {3}, {4}}));
    EXPECT_EQ(clustering.clusters[0].visitedCount, 1);
    EXPECT_EQ(clustering.clusters[0].count(), 2);
}

TEST(Clusterer, StyleIsTheMajorityWithTheSmallestOnATie) {
    const struct {
        std::vector<int> styles;
        int expected;
    } cases[] = {{{4, 1, 4}, 4}, {{4, 1}, 1}, {{7}, 7}, {{2, 9, 9, 2, 5}, 2}};
    for (const auto& c : cases) {
        std::vector<ClusterInput> inputs;
        for (int style : c.styles)
            inputs.push_back(pin(10, 10 + 0.001 * static_cast<double>(inputs.size()), false, style));
        const auto clusters = Clusterer::cluster(inputs, 1 * degree).clusters;
        ASSERT_EQ(clusters.size(), 1u);
        EXPECT_EQ(clusters[0].style, c.expected);
    }
}

TEST(Clusterer, CentreIsTheSeedsPointOrTheMeanDirection) {
    const GeoPoint odd{12.3456789012345, -98.7654321098765};
    const auto single = Clusterer::cluster({{odd, 0, false}, pin(-60, 60)}, 1 * degree).clusters;
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].center(), odd);
    EXPECT_EQ(single[0].direction, odd.unitVector());

    // Two pins on one point: their mean direction is the point's, to a few
    // units in the last place.
    const auto pair = Clusterer::cluster({{odd, 0, false}, {odd, 0, false}}, 1 * degree).clusters;
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0].center(), GeoPoint::fromUnitVector(pair[0].direction));
    EXPECT_NEAR(pair[0].center().latitude, odd.latitude, 1e-12);
    EXPECT_NEAR(pair[0].center().longitude, odd.longitude, 1e-12);

    const auto spread = Clusterer::cluster({pin(0, -1), pin(0, 1)}, 3 * degree).clusters;
    ASSERT_EQ(spread.size(), 1u);
    EXPECT_NEAR(spread[0].center().latitude, 0, 1e-12);
    EXPECT_NEAR(spread[0].center().longitude, 0, 1e-12);
    EXPECT_NEAR(spread[0].direction[0], 0, 1e-15);
    EXPECT_NEAR(spread[0].direction[2], 1, 1e-15);

    // Members that cancel out still stand somewhere on the globe.
    const auto opposite = Clusterer::cluster({pin(0, 0), pin(0, 180)}, std::numbers::pi).clusters;
    ASSERT_EQ(opposite.size(), 1u);
    EXPECT_NEAR(std::hypot(opposite[0].direction[0], opposite[0].direction[1], opposite[0].direction[2]), 1, 1e-12);
    EXPECT_TRUE(std::isfinite(opposite[0].center().latitude) && std::isfinite(opposite[0].center().longitude));
}

TEST(Clusterer, RadiusBeyondPiActsAsPi) {
    std::vector<ClusterInput> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.push_back(pin(-80 + 4 * i, -170 + 9 * i, i % 3 == 0, i % 4));
    EXPECT_EQ(Clusterer::cluster(inputs, 7.0), Clusterer::cluster(inputs, std::numbers::pi));
    EXPECT_EQ(Clusterer::cluster(inputs, std::numbers::pi).clusters.size(), 1u);
}

TEST(Clusterer, PolesAndTheDateLineUseTrueAngularDistance) {
    const struct {
        GeoPoint a;
        GeoPoint b;
        bool together;
    } cases[] = {
        {{89.9, 0}, {89.9, 180}, true},  // 0.2° apart over the pole
        {{0, 179.9}, {0, -179.9}, true}, // 0.2° apart across the date line
        {{-89.95, -90}, {-89.95, 90}, true}, {{0, 0}, {0, 0.6}, false},
        {{60, 10}, {60, 11.2}, false}, // 0.6° of arc at 60° north
        {{60, 10}, {60, 10.9}, true},  // 0.45°
    };
    for (const auto& c : cases) {
        const auto clusters = Clusterer::cluster({{c.a, 0, false}, {c.b, 0, false}}, 0.5 * degree).clusters;
        EXPECT_EQ(clusters.size(), c.together ? 1u : 2u) << c.a.latitude << "," << c.a.longitude;
    }
}

TEST(Clusterer, NonFinitePinsStandAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<ClusterInput> inputs = {pin(10, 10), pin(nan, 10, true), pin(10, 10.01), pin(inf, 0),
                                              pin(10, nan)};
    const auto clustering = Clusterer::cluster(inputs, 1 * degree);
    EXPECT_EQ(membersOf(clustering), (std::vector<std::vector<int>>{{1}, {0, 2}, {3}, {4}}));
    EXPECT_EQ(clustering.clusters[0].visitedCount, 1);
    EXPECT_TRUE(std::isnan(clustering.clusters[0].center().latitude));
    EXPECT_TRUE(std::isinf(clustering.clusters[2].center().latitude));
}

// One clusterer run at radius after radius (as the globe zooms in and out)
// must give what a plain pairwise pass gives at each radius: no grid cell or
// pin's cluster may carry over from an earlier run.
TEST(PinClusterer, RunAfterRunMatchesAPlainPairwisePass) {
    std::vector<ClusterInput> inputs;
    for (int i = 0; i < 400; ++i) {
        // Bunched around a few centres, some pins visited, one not placeable.
        const double lat = std::fmod(i * 7.31, 40) - 20 + (i % 5) * 0.01;
        const double lon = std::fmod(i * 13.7, 60) + (i % 3) * 0.02;
        inputs.push_back(pin(lat, lon, i % 7 == 0));
    }
    inputs[17].point.latitude = std::numeric_limits<double>::quiet_NaN();

    const auto plainPass = [&](double radius) { return pairwiseClusters(inputs, radius); };

    sitemere::PinClusterer clusterer(inputs);
    sitemere::Clustering run;
    for (const double radius : {3 * degree, 0.2 * degree, 9 * degree, 0.0, 1 * degree, 3 * degree}) {
        clusterer.cluster(radius, run.clusters, run.clusterOfPin);
        EXPECT_EQ(membersOf(run), plainPass(radius)) << radius;
        // Centres bit for bit, so that the unplaceable pin's NaN centre compares too.
        const auto fresh = Clusterer::cluster(inputs, radius);
        ASSERT_EQ(run.clusters.size(), fresh.clusters.size()) << radius;
        for (size_t i = 0; i < fresh.clusters.size(); ++i) {
            using Bits = std::array<std::uint64_t, 2>;
            EXPECT_EQ(std::bit_cast<Bits>(run.clusters[i].center()), std::bit_cast<Bits>(fresh.clusters[i].center()))
                << radius << " " << i;
            EXPECT_EQ(run.clusters[i].visitedCount, fresh.clusters[i].visitedCount) << radius << " " << i;
            EXPECT_EQ(run.clusters[i].style, fresh.clusters[i].style) << radius << " " << i;
        }
    }
}

// The grid only narrows the search: at every radius the globe uses, from the
// closest zoom level to the farthest, pins in dense clumps (several per grid
// cell, many on cell borders), sparse ones and pins on the axes, where a
// coordinate sits exactly on a cell edge, group as the pairwise pass groups them.
TEST(PinClusterer, EveryZoomLevelsRadiusMatchesAPlainPairwisePass) {
    std::vector<ClusterInput> inputs;
    for (int i = 0; i < 700; ++i) {
        const double lat = std::fmod(i * 17.77, 160) - 80;
        const double lon = std::fmod(i * 29.3, 360) - 180;
        inputs.push_back(pin(lat, lon, i % 11 == 0, i % 5));
        // A clump a few kilometres to a few hundred wide around every seventh pin.
        if (i % 7 == 0)
            for (int k = 1; k <= 6; ++k)
                inputs.push_back(pin(lat + 0.013 * k * k, lon - 0.021 * k, false, k % 3));
    }
    for (const GeoPoint axis : {GeoPoint{0, 0}, GeoPoint{0, 90}, GeoPoint{90, 0}, GeoPoint{0, 180}, GeoPoint{-90, 0}})
        inputs.push_back({axis, 0, false});

    sitemere::PinClusterer clusterer(inputs);
    sitemere::Clustering run;
    for (int level = -16; level <= 10; level += 2) {
        // The radius of a zoom level on an 800-point view.
        const double radius = std::pow(1.18, level + 0.5) * 44 * 0.2867453857588079 / 800;
        clusterer.cluster(radius, run.clusters, run.clusterOfPin);
        EXPECT_EQ(membersOf(run), pairwiseClusters(inputs, radius)) << level;
    }
}

// Below a few hundredths of a degree the grid's cells stop shrinking with the
// radius (so their coordinates stay small): pins a few metres apart must still
// group exactly as the pairwise pass groups them, in clumps that span several
// cells, across the date line and at a pole.
TEST(PinClusterer, TinyRadiiMatchAPlainPairwisePass) {
    std::vector<ClusterInput> inputs;
    for (const GeoPoint centre :
         {GeoPoint{47.3769, 8.5417}, GeoPoint{0, 180}, GeoPoint{90, 0}, GeoPoint{-33.86, 151.21}})
        for (int k = 0; k < 30; ++k)
            inputs.push_back(
                pin(centre.latitude - 0.00004 * (k % 6), centre.longitude + 0.00007 * (k / 6), k % 4 == 0, k % 3));
    sitemere::PinClusterer clusterer(inputs);
    sitemere::Clustering run;
    for (const double radius : {1e-9, 3e-7, 1e-6, 4e-6, 2e-5, 1e-4, 1e-3}) {
        clusterer.cluster(radius, run.clusters, run.clusterOfPin);
        EXPECT_EQ(membersOf(run), pairwiseClusters(inputs, radius)) << radius;
    }
}

// A clusterer given a new list keeps its buffers: nothing of the old list (its
// length, its styles, its grid) may show in the new list's clusters.
TEST(PinClusterer, ANewListClustersAsAFreshClustererWould) {
    std::vector<ClusterInput> first;
    for (int i = 0; i < 300; ++i)
        first.push_back(pin(std::fmod(i * 3.7, 50), std::fmod(i * 5.3, 80), i % 9 == 0, 100 + i % 23));
    std::vector<ClusterInput> second;
    for (int i = 0; i < 40; ++i)
        second.push_back(pin(20 + (i % 8) * 0.3, 30 + (i / 8) * 0.4, i % 5 == 0, (i * 7) % 3 - 1));
    second[11].point.longitude = std::numeric_limits<double>::infinity();

    sitemere::PinClusterer clusterer(first);
    sitemere::Clustering run;
    clusterer.cluster(2 * degree, run.clusters, run.clusterOfPin);
    for (const auto* inputs : {&second, &first, &second}) {
        clusterer.setInputs(*inputs);
        EXPECT_EQ(clusterer.inputs(), *inputs);
        for (const double radius : {1 * degree, 0.4 * degree}) {
            clusterer.cluster(radius, run.clusters, run.clusterOfPin);
            const auto fresh = Clusterer::cluster(*inputs, radius);
            EXPECT_EQ(membersOf(run), pairwiseClusters(*inputs, radius)) << radius;
            ASSERT_EQ(run.clusters.size(), fresh.clusters.size()) << radius;
            for (size_t i = 0; i < fresh.clusters.size(); ++i) {
                EXPECT_EQ(run.clusters[i].style, fresh.clusters[i].style) << radius << " " << i;
                EXPECT_EQ(run.clusters[i].visitedCount, fresh.clusters[i].visitedCount) << radius << " " << i;
            }
        }
    }
}
