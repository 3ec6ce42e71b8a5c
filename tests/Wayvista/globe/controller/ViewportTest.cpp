/*
 * Tests the mapping between points of the globe and pixels of the view by checking separate routes
 * against each other: the viewport's projection against the scene camera's, visible against
 * project, unproject against the project it inverts, and globeRadius against where unproject stops
 * finding the globe. Some tests build a GlobeViewport directly, others take it from a running
 * controller. The click test places the camera, ticks the stepped clock, turns coordinates into
 * pixels through the viewport and watches which signal a click there sends. One more test checks
 * when switching seasonal scenes off takes effect.
 */
#include "GlobeFixture.h"
#include "Wayvista/globe/GlobeViewport.h"

#include <cmath>
#include <limits>

using namespace wayvista;
using globectltest::GlobeTest;

namespace {

sitemere::Place pinned(const char* id, double latitude, double longitude) {
    sitemere::Place place;
    place.id = QString::fromLatin1(id);
    place.name = place.id;
    place.latitude = latitude;
    place.longitude = longitude;
    place.kinds = {sitemere::PlaceKind::zoo};
    return place;
}

} // namespace

// Picks and labels are worked out from the viewport, the picture from the
// scene's camera rig: the two must agree, in wide and tall views alike.
TEST_F(GlobeTest, TheViewportProjectsLikeTheSceneCamera) {
    // The last longitude is 100000 whole turns plus 10 degrees. A float steps by 4 at that size
    // and would be 2 degrees off, so the angle has to survive without being narrowed first.
    const struct {
        int width, height;
        GlobeCamera camera;
    } cases[] = {{800, 600, {28, -50, 4.4}}, {600, 900, {-60, 170, 1.2}}, {1440, 900, {85, 3.6e7 + 10, 6.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        attachView(c.width, c.height);
        place(c.camera.latitude, c.camera.longitude, c.camera.distance);
        run(1.0 / 60); // the scene's camera takes the view's shape
        const auto viewport = globe->viewport();
        ASSERT_TRUE(viewport);
        EXPECT_EQ(viewport->size(), QSizeF(c.width, c.height));
        // The middle of the view, where a wrong scale would not show, and a point 10 degrees south
        // and 15 east of it, where it would. From longitude 170 that second point lies at 185,
        // past the antimeridian.
        for (const sitemere::GeoPoint point : {sitemere::GeoPoint{c.camera.latitude, c.camera.longitude},
                                               sitemere::GeoPoint{c.camera.latitude - 10, c.camera.longitude + 15}}) {
            const sitemere::Vector3 unit = point.unitVector();
            const platform::scene::Vec3 world{float(unit[0]), float(unit[1]), float(unit[2])};
            const auto fromScene =
                platform::scene::projectPoint(*globe->scene().cameraNode(), QSizeF(c.width, c.height), world);
            const auto fromViewport = viewport->project(world);
            ASSERT_TRUE(fromScene && fromViewport);
            EXPECT_NEAR(fromViewport->x(), fromScene->x(), 0.05);
            EXPECT_NEAR(fromViewport->y(), fromScene->y(), 0.05);
        }
    }
}

// A visible point of the globe lands exactly where projecting it lands, in
// wide and tall views, near and far, right up to the horizon's margin.
TEST(GlobeViewportTest, AVisiblePointIsExactlyWhereItProjects) {
    // Besides the shapes of view, these cover a camera almost over the pole and very near, one
    // beside the antimeridian, and a longitude of 725, which is two turns and 5 degrees.
    const struct {
        QSizeF size;
        GlobeCamera camera;
    } cases[] = {
        {{1440, 900}, {28, -50, 4.4}},   {{600, 1100}, {-35, 140, 1.6}}, {{800, 800}, {89, 10, 1.08}},
        {{1920, 400}, {0, -179.9, 6.5}}, {{320, 240}, {-60, 725, 2.2}},
    };
    for (const auto& c : cases) {
        const GlobeViewport through(c.camera, c.size);
        int seen = 0;
        // Steps that do not divide the globe evenly give 43 latitudes by 98 longitudes, so the
        // points fall at many different distances from the horizon.
        for (double latitude = -88; latitude <= 88; latitude += 4.1) {
            for (double longitude = -180; longitude < 180; longitude += 3.7) {
                const sitemere::Vector3 unit = sitemere::GeoPoint{latitude, longitude}.unitVector();
                const auto point = through.visible(unit, 0.05);
                // The cosine of the angle between the point and the camera's direction. The
                // horizon lies where it equals 1 / distance, and the margin draws the limit in: at
                // 4.4 it is 0.227 + 0.05 = 0.277, about 74 degrees from the middle, while at 1.08
                // it is 0.976, less than 13 degrees.
                const double facing = unit[0] * through.towardsCamera()[0] + unit[1] * through.towardsCamera()[1] +
                                      unit[2] * through.towardsCamera()[2];
                // The lift is multiplied in double and narrowed afterwards. The results are
                // compared for exact equality below, and another order could round differently.
                const auto expected =
                    facing > 1 / c.camera.distance + 0.05
                        ? through.project({float(unit[0] * GlobeViewport::lift), float(unit[1] * GlobeViewport::lift),
                                           float(unit[2] * GlobeViewport::lift)})
                        : std::nullopt;
                ASSERT_EQ(point.has_value(), expected.has_value()) << latitude << " " << longitude;
                if (point) {
                    ++seen;
                    EXPECT_EQ(point->x(), expected->x()) << latitude << " " << longitude;
                    EXPECT_EQ(point->y(), expected->y()) << latitude << " " << longitude;
                }
            }
        }
        // Had visible and project both found nothing everywhere, the comparisons above would have
        // passed without testing a position.
        EXPECT_GT(seen, 10) << c.camera.distance;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A direction that is not a number is not visible, nor is the point facing the camera when the
    // view has no size.
    EXPECT_FALSE(GlobeViewport({0, 0, 4.4}, {800, 600}).visible({nan, 0, 1}, 0.05));
    EXPECT_FALSE(GlobeViewport({0, 0, 4.4}, {}).visible({0, 0, 1}, 0.05));
}

TEST(GlobeViewportTest, UnprojectingFindsThePointOfTheGlobeUnderTheView) {
    const GlobeViewport viewport({40, -75, 2.5}, QSizeF(800, 600));
    // The centre of the view looks straight down at the camera's point.
    const auto centre = viewport.unproject(QPointF(400, 300));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->latitude, 40, 1e-3);
    EXPECT_NEAR(centre->longitude, -75, 1e-3);

    // A point of the near side comes back where it was.
    for (const sitemere::GeoPoint point :
         {sitemere::GeoPoint{45, -70}, sitemere::GeoPoint{30, -90}, sitemere::GeoPoint{52, -60}}) {
        // The bare surface is projected here, without the lift, because unproject answers with a
        // point on the globe itself.
        const sitemere::Vector3 unit = point.unitVector();
        const auto at = viewport.project({float(unit[0]), float(unit[1]), float(unit[2])});
        ASSERT_TRUE(at);
        const auto back = viewport.unproject(*at);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->latitude, point.latitude, 0.01);
        EXPECT_NEAR(back->longitude, point.longitude, 0.01);
    }

    // Space beside the globe, a point that is nowhere, and an empty view find nothing.
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(GlobeViewport({0, 0, 6.5}, QSizeF(800, 600)).unproject(QPointF(2, 2)));
    EXPECT_FALSE(viewport.unproject(QPointF(nowhere, 300)));
    EXPECT_FALSE(GlobeViewport({0, 0, 4.4}, QSizeF()).unproject(QPointF(0, 0)));
    EXPECT_FALSE(GlobeViewport({0, 0, 4.4}, QSizeF()).project({0, 0, 1}));
}

TEST_F(GlobeTest, AClickReportsWhatItChoseAndLeavesTheRestToWhoeverListens) {
    attachView(800, 600);
    std::vector<QString> placesClicked;
    std::vector<std::vector<QString>> listsRequested;
    std::vector<QUuid> cruisesClicked;
    QObject::connect(globe.get(), &GlobeController::placeClicked,
                     [&](const QString& id) { placesClicked.push_back(id); });
    QObject::connect(globe.get(), &GlobeController::clusterListRequested,
                     [&](const std::vector<QString>& ids) { listsRequested.push_back(ids); });
    QObject::connect(globe.get(), &GlobeController::cruiseClicked,
                     [&](const QUuid& id) { cruisesClicked.push_back(id); });

    // The two places are a thousandth of a degree apart, so they still share a cluster at the
    // nearest distance.
    globe->setPlaces({pinned("alone", 10, 20), pinned("a", -20, 40), pinned("b", -20.001, 40.001)}, {}, std::nullopt,
                     false);
    // Reads the viewport at each call, so it has to be called after the camera is placed. A hidden
    // point would give the view's corner, and the click would then miss its pin.
    const auto at = [&](double latitude, double longitude) {
        const auto viewport = globe->viewport();
        return viewport->visible(sitemere::GeoPoint{latitude, longitude}.unitVector(), 0).value_or(QPointF());
    };

    place(10, 20, 4.4);
    run(1.0 / 60);
    QPointF point = at(10, 20);
    globe->click(point.x(), point.y());
    EXPECT_EQ(placesClicked, (std::vector<QString>{"alone"}));
    ASSERT_TRUE(globe->flight()); // the camera goes there by itself
    EXPECT_DOUBLE_EQ(globe->flight()->to.latitude, 10);

    place(-20, 40, GlobeController::minDistance); // close enough to list a cluster
    run(1.0 / 60);
    // Midway between the two places, so the click lands on their cluster rather than on one of
    // them.
    point = at(-20.0005, 40.0005);
    globe->click(point.x(), point.y());
    EXPECT_EQ(listsRequested, (std::vector<std::vector<QString>>{{"a", "b"}}));

    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.start = sitemere::CruisePort{};
    cruise.start->id = QStringLiteral("far");
    cruise.start->latitude = -20.5;
    cruise.start->longitude = 39.5;
    globe->setCruises({cruise}, std::nullopt);
    // The camera has not moved and no tick runs after setCruises: the port has to be clickable at
    // once.
    point = at(-20.5, 39.5);
    globe->click(point.x(), point.y());
    EXPECT_EQ(cruisesClicked, (std::vector<QUuid>{cruise.id}));
    // Still the one id from the first click: neither the cluster nor the port counted as a place.
    EXPECT_EQ(placesClicked.size(), 1u); // a port pin over places wins
}

TEST_F(GlobeTest, TurningSeasonalScenesOffIsLookedAtOnTheNextTick) {
    seasonDate = dateAt(2025, 7, 4, 18);
    // Exactly one tick, since the step is as long as the run.
    run(0.1, 0.1);
    ASSERT_TRUE(globe->scene().seasonal().plan().has_value());
    globe->setSeasonalEnabled(true); // no change: nothing to look at again
    globe->setSeasonalEnabled(false);
    // The clock has moved a sixtieth of a second since the last tick, so it is the changed setting
    // that brings the new look.
    run(1.0 / 60); // not a second later
    EXPECT_FALSE(globe->scene().seasonal().plan().has_value());
}

// The outline is where a line of sight grazes the globe, not where its widest circle would appear.
// At distance 4.4 the slope of that line is 1 / sqrt(4.4² - 1) = 0.233 rather than 1 / 4.4 =
// 0.227, and at 1.2 it is 1.51 rather than 0.83, far more than the pixel allowed here.
TEST(GlobeViewportTest, TheGlobesRadiusIsWhereItsOutlineLies) {
    const struct {
        QSizeF size;
        GlobeCamera camera;
    } cases[] = {
        {QSizeF(1440, 900), {28, -50, 4.4}}, {QSizeF(600, 900), {-60, 170, 1.2}}, {QSizeF(800, 600), {0, 0, 6.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera.distance);
        const GlobeViewport viewport(c.camera, c.size);
        const double radius = viewport.globeRadius();
        ASSERT_GT(radius, 10);
        const QPointF centre(c.size.width() / 2, c.size.height() / 2);
        // Each direction has length one, the slanted one too (0.36 + 0.64), so adding or taking 1
        // moves the probe one pixel across the outline.
        for (const QPointF direction : {QPointF(1, 0), QPointF(0, -1), QPointF(-0.6, 0.8)}) {
            EXPECT_TRUE(viewport.unproject(centre + direction * (radius - 1)));
            EXPECT_FALSE(viewport.unproject(centre + direction * (radius + 1)));
        }
    }
    EXPECT_EQ(GlobeViewport({0, 0, 4.4}, QSizeF()).globeRadius(), 0);
}
