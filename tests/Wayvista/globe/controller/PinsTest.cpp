#include "GlobeFixture.h"
#include "Wayvista/globe/ClusterLevels.h"
#include "Wayvista/globe/PinAtlas.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace wayvista;
using globectltest::GlobeTest;
using platform::scene::Vec3;

namespace {

// `count` places a few hundredths of a degree apart: one cluster at any zoom
// level the tests use.
void addSite(std::vector<sitemere::Place>& places, double latitude, double longitude, int count) {
    for (int i = 0; i < count; ++i) {
        sitemere::Place place;
        place.id = QStringLiteral("p%1").arg(places.size());
        place.latitude = latitude + 0.02 * i;
        place.longitude = longitude;
        place.kinds = {sitemere::PlaceKind::zoo};
        places.push_back(place);
    }
}

// Sites 8 degrees apart on a grid, row by row.
std::vector<sitemere::GeoPoint> grid(double lat0, double lon0, int rows, int columns) {
    std::vector<sitemere::GeoPoint> sites;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sites.push_back({lat0 + 8 * r, lon0 + 8 * c});
    return sites;
}

sitemere::VisitLog visitedLog(const QStringList& ids) {
    QHash<QString, sitemere::VisitSummary> entries;
    for (const QString& id : ids)
        entries[id].undated = 1;
    return sitemere::VisitLog(entries);
}

// More places than are clustered in place: clumps of three all over the
// globe, which each level groups differently.
std::vector<sitemere::Place> manyPlaces() {
    std::vector<sitemere::Place> places;
    for (int i = 0; places.size() < ClusterLevels::offThreadPins + 300; ++i)
        addSite(places, -70 + std::fmod(i * 37.3, 140.0), -180 + std::fmod(i * 71.9, 360.0), 3);
    return places;
}

// The clusters shown, and those the current pins have at the level shown.
sitemere::Clustering shownClusters(const GlobeController& globe) {
    return {globe.clusters(), globe.clusterOfPin()};
}
sitemere::Clustering freshClusters(const GlobeController& globe) {
    return sitemere::Clusterer::cluster(globe.inputs(),
                                        GlobeController::clusterRadius(globe.clusterLevel(), globe.viewMinSide()));
}

} // namespace

TEST_F(GlobeTest, AtTheStartDistanceAtMost140ClustersAreTriedAnd90Labelled) {
    attachView(800, 800);
    place(0, 0, 4.4);
    const auto near = grid(-40, -40, 11, 11); // all well inside the visible horizon

    // 95 visible clusters: 45 of three places, then 50 of two.
    std::vector<sitemere::Place> places;
    for (int i = 0; i < 95; ++i)
        addSite(places, near[size_t(i)].latitude, near[size_t(i)].longitude, i < 45 ? 3 : 2);
    globe->setPlaces(places, {}, std::nullopt, false);
    int changes = 0;
    QObject::connect(globe.get(), &GlobeController::labelsChanged, [&] { ++changes; });
    globe->relayout();
    ASSERT_EQ(globe->clusters().size(), 95u);
    ASSERT_EQ(globe->labels().size(), 90u);
    int previousPair = -1;
    for (size_t i = 0; i < 90; ++i) {
        const ClusterLabel& label = globe->labels()[i];
        EXPECT_EQ(label.count, i < 45 ? 3 : 2) << i; // largest first
        EXPECT_EQ(label.count, globe->clusters()[size_t(label.id)].count());
        EXPECT_FALSE(label.lit);
        if (label.count == 2) {
            EXPECT_GT(label.id, previousPair); // equal counts keep their order
            previousPair = label.id;
        }
    }
    globe->relayout();
    EXPECT_EQ(changes, 1); // the same labels again notify nobody

    // 150 larger clusters behind the globe crowd out 50 visible ones.
    places.clear();
    const auto far = grid(-56, 124, 15, 15);
    for (int i = 0; i < 150; ++i)
        addSite(places, far[size_t(i)].latitude, far[size_t(i)].longitude, 3);
    for (int i = 0; i < 50; ++i)
        addSite(places, near[size_t(i)].latitude, near[size_t(i)].longitude, 2);
    globe->setPlaces(places, {}, std::nullopt, false);
    globe->relayout();
    ASSERT_EQ(globe->clusters().size(), 200u);
    EXPECT_TRUE(globe->labels().empty());
}

// Wherever the camera is, the names on the globe are the counts of the
// largest groups clearly in view, each on its group's pins, and never so many
// that they bury the globe.
TEST_F(GlobeTest, TheLabelsAreTheLargestVisibleClustersWhereverTheCameraIs) {
    attachView(1000, 700);
    std::vector<sitemere::Place> places;
    // Clumps of one to twelve places all over the globe.
    for (int i = 0; i < 400; ++i)
        addSite(places, -70 + std::fmod(i * 37.3, 140.0), -180 + std::fmod(i * 71.9, 360.0), 1 + (i * 7) % 12);
    globe->setPlaces(places, {}, std::nullopt, false);
    const GlobeCamera cameras[] = {{30, -40, 4.4}, {-20, 120, 2.5}, {60, 10, 1.6}, {0, 179, 6.4}, {10, 75, 3.1}};
    for (const GlobeCamera& camera : cameras) {
        const std::string where = std::to_string(camera.latitude) + " " + std::to_string(camera.longitude) + " " +
                                  std::to_string(camera.distance);
        place(camera.latitude, camera.longitude, camera.distance);
        globe->relayout();
        // So many places are clustered on the worker: the labels follow.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return globe->clusterLevel() == GlobeController::zoomLevel(camera.distance); }, 5000));
        globe->relayout();
        const auto& clusters = globe->clusters();
        const auto through = globe->viewport();
        ASSERT_TRUE(through);
        const auto& labels = globe->labels();
        EXPECT_GT(labels.size(), 10u) << where;
        EXPECT_LE(labels.size(), 90u) << where;

        std::vector<bool> labelled(clusters.size(), false);
        int smallestLabelled = std::numeric_limits<int>::max();
        for (const ClusterLabel& label : labels) {
            ASSERT_GE(label.id, 0);
            ASSERT_LT(size_t(label.id), clusters.size());
            const auto& cluster = clusters[size_t(label.id)];
            labelled[size_t(label.id)] = true;
            smallestLabelled = std::min(smallestLabelled, cluster.count());
            // A name only for a group, saying how many it holds and whether one was visited.
            EXPECT_GT(cluster.count(), 1) << where;
            EXPECT_EQ(label.count, cluster.count()) << where;
            EXPECT_EQ(label.lit, cluster.visitedCount > 0) << where;
            // On the near side of the globe, on the group's own pins.
            const auto& d = cluster.direction;
            const auto onGlobe = through->project(Vec3(float(d[0]), float(d[1]), float(d[2])));
            ASSERT_TRUE(onGlobe) << where;
            EXPECT_LT(QLineF(label.point, *onGlobe).length(), 12.0) << where;
            EXPECT_TRUE(through->visible(d, 0)) << where;
        }
        // Any group clearly in view that is larger than a named one is named too.
        if (labels.size() < 90u) {
            for (size_t i = 0; i < clusters.size(); ++i) {
                if (clusters[i].count() > smallestLabelled && through->visible(clusters[i].direction, 0.15)) {
                    EXPECT_TRUE(labelled[i]) << where << ": a group of " << clusters[i].count();
                }
            }
        }
    }
}

TEST_F(GlobeTest, ZoomLevelsAndClusterRadii) {
    const struct {
        double distance;
        int level;
    } cases[] = {
        {4.4, 7},    {4.186, 7}, {4.758, 7}, {4.76, 8},          {4.18, 6},
        {1.08, -16}, {6.5, 10},  {1.0, -16}, {std::nan(""), 10}, // bad distances are taken at the nearest
                                                                 // limit
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobeController::zoomLevel(c.distance), c.level) << c.distance;
    EXPECT_NEAR(GlobeController::clusterRadius(7, 800), 44 * 0.2867453857588079 * std::pow(1.18, 7.5) / 800, 1e-15);
    EXPECT_NEAR(GlobeController::clusterRadius(7, 800), 0.0546, 1e-4);
}

TEST_F(GlobeTest, PinsAreReclusteredOnlyWhenTheZoomLevelChanges) {
    std::vector<sitemere::Place> places;
    addSite(places, 10, 10, 2);
    addSite(places, 10, 14, 1); // four degrees off: alone at the start, joined from far out
    globe->setPlaces(places, {}, std::nullopt, false);
    place(0, 0, 4.4);
    globe->relayout();
    const auto mesh = globe->scene().pins()->geometry;
    EXPECT_EQ(globe->clusterLevel(), 7);
    EXPECT_EQ(globe->clusters().size(), 2u);

    place(0, 0, 4.7);
    globe->relayout();
    EXPECT_EQ(globe->scene().pins()->geometry, mesh); // same level: the pins stay

    place(0, 0, 6.5);
    globe->relayout();
    EXPECT_EQ(globe->clusterLevel(), 10);
    EXPECT_NE(globe->scene().pins()->geometry, mesh);
    EXPECT_EQ(globe->clusters().size(), 1u);
}

TEST_F(GlobeTest, TheSamePinsAgainKeepTheirClustersAndAChangedVisitClustersAnew) {
    std::vector<sitemere::Place> places;
    addSite(places, 10, 10, 2);
    addSite(places, 10, 14, 1);
    globe->setPlaces(places, {}, std::nullopt, false);
    place(0, 0, 4.4);
    globe->relayout();
    const auto mesh = globe->scene().pins()->geometry;

    globe->setPlaces(places, {}, std::nullopt, false); // a reload that changed nothing
    globe->relayout();
    EXPECT_EQ(globe->scene().pins()->geometry, mesh);

    globe->setPlaces(places, visitedLog({"p2"}), std::nullopt, false);
    globe->relayout();
    EXPECT_NE(globe->scene().pins()->geometry, mesh);
    ASSERT_EQ(globe->clusters().size(), 2u);
    EXPECT_EQ(sitemere::clusterMembers(globe->clusterOfPin(), 0), std::vector<int>{2}); // visited pins seed first
    EXPECT_EQ(globe->clusters()[0].visitedCount, 1);
}

TEST_F(GlobeTest, ZoomingBackToALevelGivesItsClustersAsMadeFreshAndAChangedVisitIsNotOverlooked) {
    std::vector<sitemere::Place> places;
    for (int i = 0; i < 60; ++i) // sites 0.7° to 3° apart: each level groups them differently
        addSite(places, std::fmod(i * 7.3, 30), std::fmod(i * 11.9, 40), 1 + i % 2);
    const auto fresh = [&] {
        return sitemere::Clusterer::cluster(
            globe->inputs(), GlobeController::clusterRadius(globe->clusterLevel(), globe->viewMinSide()));
    };
    globe->setPlaces(places, {}, std::nullopt, false);
    std::vector<size_t> counts;
    for (const double distance : {4.4, 3.0, 2.2, 3.0, 4.4, 6.5, 1.5, 4.4}) {
        place(0, 0, distance);
        globe->relayout();
        EXPECT_EQ((sitemere::Clustering{globe->clusters(), globe->clusterOfPin()}), fresh()) << distance;
        counts.push_back(globe->clusters().size());
    }
    EXPECT_NE(counts[0], counts[5]); // the levels do differ

    // A visit changes the pins: a level laid out before is made again.
    globe->setPlaces(places, visitedLog({"p5"}), std::nullopt, false);
    place(0, 0, 3.0);
    globe->relayout();
    EXPECT_EQ((sitemere::Clustering{globe->clusters(), globe->clusterOfPin()}), fresh());
    ASSERT_FALSE(globe->clusters().empty());
    EXPECT_EQ(globe->clusters().front().visitedCount, 1); // the visited pin seeds first
}

TEST_F(GlobeTest, PinQuadsTakeTheirSizeAndCellFromCountAndVisits) {
    std::vector<sitemere::Place> places;
    addSite(places, 0, 0, 1);   // p0 single, not visited
    addSite(places, 0, 20, 1);  // p1 single, visited
    addSite(places, 0, 40, 2);  // p2, p3 not visited
    addSite(places, 0, 60, 10); // p4 ... p13, p13 visited
    globe->setPlaces(places, visitedLog({"p1", "p13"}), std::nullopt, false);
    globe->relayout();
    ASSERT_EQ(globe->clusters().size(), 4u);

    const struct {
        int count;
        bool visited;
        double size;
        int column;
    } cases[] = {
        {1, false, 0.04, 0},
        {1, true, 0.04, 1},
        {2, false, 0.0496, 2},
        {10, true, 0.058, 3},
    };
    for (const auto& c : cases) {
        int found = 0;
        for (size_t i = 0; i < globe->clusters().size(); ++i) {
            const auto& cluster = globe->clusters()[i];
            if (cluster.count() != c.count || (cluster.visitedCount > 0) != c.visited)
                continue;
            ++found;
            const PinQuad quad = globe->pinQuad(int(i));
            EXPECT_NEAR(quad.size, c.size, 1e-4) << c.count;
            EXPECT_EQ(quad.uv, PinAtlas::rect(cluster.style, c.column)) << c.count;
        }
        EXPECT_EQ(found, 1) << c.count;
    }
}

TEST_F(GlobeTest, TheSelectionRingFollowsTheSelectedPlace) {
    globe->relayout();
    EXPECT_TRUE(globe->scene().selection()->hidden);
    sitemere::Place selected;
    selected.latitude = 10;
    globe->setSelected(selected);
    globe->relayout();
    EXPECT_FALSE(globe->scene().selection()->hidden);
}

TEST_F(GlobeTest, ATallViewTurnsTheFieldOfViewAndClustersAnew) {
    attachView(600, 900);
    globe->relayout();
    run(1.0 / 60);
    EXPECT_EQ(globe->scene().cameraNode()->camera->projectionDirection,
              platform::scene::Camera::ProjectionDirection::horizontal);
    EXPECT_EQ(globe->clusterLevel(), 7); // clustered again at the end of that tick
    EXPECT_DOUBLE_EQ(globe->viewMinSide(), 600);
}

TEST_F(GlobeTest, ProjectionAndOcclusionFollowTheCamera) {
    EXPECT_FALSE(globe->project({0, 0, 1}).has_value()); // no view
    attachView(800, 600);
    place(0, 0, 4.4);
    const auto centre = globe->project({0, 0, 1});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x(), 400, 1e-3);
    EXPECT_NEAR(centre->y(), 300, 1e-3);
    EXPECT_FALSE(globe->project({0, 0, 10}).has_value()); // behind the camera

    EXPECT_FALSE(globe->isOccluded({0, 0, 1.01f}));
    EXPECT_TRUE(globe->isOccluded({0, 0, -1.01f}));
}

TEST(CoveredLabelsTest, ALabelIsCoveredWhenNearTheSleighsSegment) {
    const std::vector<ClusterLabel> labels{
        {0, {50, 10}, 2, false}, // beside the middle
        {1, {50, 30}, 2, false}, // too far beside it
        {2, {115, 0}, 2, false}, // beyond the head: measured to the head, 15 away
        {3, {200, 0}, 2, false}, // on the line, far beyond the head
        {4, {-10, 0}, 2, false}, // just behind the tail
    };
    EXPECT_EQ(GlobeController::labelsNearSegment(labels, {0, 0}, {100, 0}, 20), (std::set<int>{0, 2, 4}));
    // A sleigh seen end-on is a point.
    EXPECT_EQ(GlobeController::labelsNearSegment(labels, {50, 0}, {50, 0}, 12), (std::set<int>{0}));
}

TEST_F(GlobeTest, ManyPlacesAreClusteredOffTheGuiThreadAndTheLevelShownStaysUntilTheNextArrives) {
    attachView(800, 800);
    globe->setPlaces(manyPlaces(), {}, std::nullopt, false);
    place(0, 0, 4.4);
    globe->relayout();
    EXPECT_EQ(globe->clusterLevel(), GlobeController::noLevel); // on its way
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe->clusterLevel() == 7; }, 5000));
    EXPECT_EQ(shownClusters(*globe), freshClusters(*globe));
    const auto atSeven = shownClusters(*globe);
    const auto mesh = globe->scene().pins()->geometry;

    place(0, 0, 6.5);
    globe->relayout();
    EXPECT_EQ(globe->clusterLevel(), 7); // the level before stays
    EXPECT_EQ(shownClusters(*globe), atSeven);
    EXPECT_EQ(globe->scene().pins()->geometry, mesh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe->clusterLevel() == 10; }, 5000));
    EXPECT_EQ(shownClusters(*globe), freshClusters(*globe));
    EXPECT_NE(globe->scene().pins()->geometry, mesh);
    globe->relayout();
    EXPECT_FALSE(globe->labels().empty()); // the new clusters are labelled

    // A level laid out lately comes back at once.
    place(0, 0, 4.4);
    globe->relayout();
    EXPECT_EQ(globe->clusterLevel(), 7);
    EXPECT_EQ(shownClusters(*globe), atSeven);
}

TEST_F(GlobeTest, ClustersOfPinsOrALevelNoLongerWantedAreNeverShown) {
    const std::vector<sitemere::Place> places = manyPlaces();
    globe->setPlaces(places, {}, std::nullopt, false);
    place(0, 0, 4.4);
    globe->relayout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe->clusterLevel() == 7; }, 5000));
    const auto atSeven = shownClusters(*globe);
    const auto mesh = globe->scene().pins()->geometry;
    bool visitShown = false;
    QObject::connect(globe.get(), &GlobeController::redrawNeeded, [&] {
        for (const sitemere::PinCluster& cluster : globe->clusters())
            visitShown = visitShown || cluster.visitedCount > 0;
    });

    // A visit comes and goes again before its clusters are made: they are
    // of pins replaced since.
    globe->setPlaces(places, visitedLog({"p7"}), std::nullopt, false);
    globe->relayout();
    globe->setPlaces(places, {}, std::nullopt, false);
    globe->relayout();
    // Out to another level and back before it arrives.
    place(0, 0, 6.5);
    globe->relayout();
    place(0, 0, 4.4);
    globe->relayout();
    EXPECT_EQ(globe->scene().pins()->geometry, mesh);
    // The one worker answers in turn: what was asked for before has come
    // once the level wanted last is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe->scene().pins()->geometry != mesh; }, 5000));
    EXPECT_FALSE(visitShown);
    EXPECT_EQ(globe->clusterLevel(), 7);
    EXPECT_EQ(shownClusters(*globe), atSeven);
    EXPECT_EQ(shownClusters(*globe), freshClusters(*globe));
}

TEST_F(GlobeTest, AClickBeforeTheClustersOfNewPlacesArrivePicksFromThePlacesShown) {
    attachView(800, 800);
    std::vector<sitemere::Place> places = manyPlaces();
    // One place alone in the middle of the view.
    std::erase_if(places, [](const sitemere::Place& place) {
        return place.id != QStringLiteral("p0") && std::abs(place.latitude) < 12 && std::abs(place.longitude) < 12;
    });
    places.front().latitude = 0;
    places.front().longitude = 0;
    globe->setPlaces(places, {}, std::nullopt, false);
    place(0, 0, 4.4);
    globe->relayout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe->clusterLevel() == 7; }, 5000));
    QStringList clicked;
    QObject::connect(globe.get(), &GlobeController::placeClicked, [&](const QString& id) { clicked << id; });

    // The same spots in another order: until their clusters come, the pins
    // shown are those of the list before.
    std::reverse(places.begin(), places.end());
    globe->setPlaces(places, {}, std::nullopt, false);
    globe->relayout();
    ASSERT_TRUE(globe->project({0, 0, 1}));
    globe->click(400, 400);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("p0")});
}
