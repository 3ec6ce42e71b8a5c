/*
 * Feeds hand-made frames, each with a camera, clock, date and zoom, to FireworksScene and inspects
 * the shells, painted still bursts and counters that result, without drawing anything. A scene
 * carries its launch credit, shot number and shell pool from one update to the next, so the order
 * and spacing of the frame times matter. The first animated update fires an opening salvo, and
 * later ones add shells as time passes. Where a shell may rise is also checked directly, by asking
 * for the site of a given draw number. The last test reaches the scenes through SeasonalLayer.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>

#include "Wayvista/seasons/FireworksScene.h"
#include "Wayvista/seasons/SeasonalLayer.h"
#include "domain/seasons/July4.h"
#include "domain/seasons/NewYearWave.h"

using namespace wayvista;
using platform::scene::Vec3;
using Show = FireworksScene::Show;

namespace {

// Scenes take their show from the constructor, so this plan also serves the New Year scenes below.
// Still motion is requested through the frame's animated flag, while the plan itself stays
// animated.
const sitemere::SeasonPlan plan{sitemere::Season::july4, sitemere::SeasonMotion::animated, false};

sitemere::Date utc(int year, int month, int day, int hour, int minute = 0) {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()));
}

// A camera at the distance over a latitude and longitude, looking at the
// globe's centre.
SeasonFrame frameOver(double latitude, double longitude, double time, bool animated = true, double distance = 4.4,
                      double aspect = 1.4, sitemere::Date date = utc(2025, 7, 5, 2)) {
    SeasonFrame frame;
    // The camera starts on +z, over latitude 0 and longitude 0. Each call acts in the axes left by
    // the one before, so the longitude turn must come first and the move outwards last. The
    // latitude is negated because a positive turn about x would carry +z south: with -90 degrees
    // the camera ends on +y, over the north pole.
    frame.camera.rotate(float(longitude), 0, 1, 0);
    frame.camera.rotate(float(-latitude), 1, 0, 0);
    frame.camera.translate(0, 0, float(distance));
    frame.time = time;
    frame.distance = distance;
    frame.aspect = aspect;
    frame.date = date;
    frame.animated = animated;
    return frame;
}

Vec3 camOf(const SeasonFrame& frame) {
    // The fourth column of the camera matrix is its position. Normalized, it is the direction from
    // the globe's centre towards the viewer, ready for dot products with sites.
    return frame.camera.column(3).toVector3D().normalized();
}

double latitudeOf(const Vec3& p) {
    // Needs a unit vector: a longer one gives too high a latitude, or NaN once y passes 1. The
    // longitude below uses a ratio and does not depend on length.
    return std::asin(double(p.y())) * 180 / M_PI;
}
double longitudeOf(const Vec3& p) {
    return std::atan2(double(p.x()), double(p.z())) * 180 / M_PI;
}

int bursting(const FireworksScene& scene) {
    int count = 0;
    // A shell adds at most one, whether it has particles, a visible flash or both.
    for (const auto& shell : scene.shells())
        count += !shell.burst->particleSystems().empty() || !shell.flash->hidden;
    return count;
}

} // namespace

TEST(FireworksScene, OneShotNumberAlwaysGivesTheSameShell) {
    // Two separate scenes must agree exactly, so a shell can depend on its shot number and the
    // frame but not on random state that differs between scenes.
    const SeasonFrame frame = frameOver(38, -96, 0);
    FireworksScene a(Show::july4), b(Show::july4);
    a.update(frame, plan);
    b.update(frame, plan);
    ASSERT_EQ(a.shot(), 4);
    for (std::size_t i = 0; i < a.shells().size(); ++i) {
        const auto& x = a.shells()[i];
        const auto& y = b.shells()[i];
        EXPECT_EQ(x.to, y.to);
        EXPECT_EQ(x.from, y.from);
        EXPECT_EQ(x.climb, y.climb);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.burstKind, y.burstKind);
    }
    EXPECT_EQ(a.site(frame, 77, camOf(frame)), b.site(frame, 77, camOf(frame)));
}

TEST(FireworksScene, TheOpeningSalvoIsAlreadyInFlight) {
    FireworksScene scene(Show::july4);
    scene.update(frameOver(38, -96, 20), plan);
    std::vector<double> launches;
    for (const auto& shell : scene.shells())
        if (shell.launch > -50)
            launches.push_back(shell.launch);
    // Sorted because the order of the pool need not be the order of launch. The salvo is backdated
    // in steps of 0.55 s, so the oldest of the four shells has already been flying for 1.65 s when
    // the scene first appears.
    std::sort(launches.begin(), launches.end());
    ASSERT_EQ(launches.size(), 4u);
    EXPECT_DOUBLE_EQ(launches[0], 20 - 1.65);
    EXPECT_DOUBLE_EQ(launches[1], 20 - 1.1);
    EXPECT_DOUBLE_EQ(launches[2], 20 - 0.55);
    EXPECT_DOUBLE_EQ(launches[3], 20);
    EXPECT_GE(bursting(scene), 1); // the oldest has burst in this very frame
}

TEST(FireworksScene, CreditGrowsWithTimeButNotBackwardsNorInAFlood) {
    FireworksScene scene(Show::july4); // 3 shells a second
    scene.update(frameOver(38, -96, 0), plan);
    scene.update(frameOver(38, -96, 0.1), plan);
    EXPECT_NEAR(scene.credit(), 0.3, 1e-9);
    scene.update(frameOver(38, -96, 0.05), plan); // the clock stepped back
    EXPECT_NEAR(scene.credit(), 0.3, 1e-9);
    const auto shots = scene.shot();
    // The capped step earns 0.25 × 3 = 0.75. With the 0.3 in hand that makes 1.05, which pays for
    // one shell and leaves 0.05. The next 0.2 s adds 0.6, giving 0.65 and no launch.
    scene.update(frameOver(38, -96, 10.05), plan); // a 10 s gap counts as 0.25 s
    EXPECT_NEAR(scene.credit(), 0.05, 1e-9);
    EXPECT_EQ(scene.shot(), shots + 1);
    scene.update(frameOver(38, -96, 10.25), plan);
    EXPECT_NEAR(scene.credit(), 0.65, 1e-9);
    EXPECT_EQ(scene.shot(), shots + 1);
}

TEST(FireworksScene, SizesFollowTheZoomAndTheViewShape) {
    const SeasonFrame close = frameOver(0, 0, 0, true, 1.05);
    // The expected value is 0.08 / 3.4. Distance 4.4 is 3.4 above a globe of radius 1, so this
    // camera's height of 0.05 is raised to a floor of 0.08. At the other end, distance 6.5 is held
    // at a height of 3.6.
    EXPECT_NEAR(FireworksScene::sizeFactor(close), 0.0235294, 1e-6);
    EXPECT_NEAR(FireworksScene::heightFactor(close), 0.0840, 1e-12);
    const SeasonFrame portrait = frameOver(0, 0, 0, true, 4.4, 0.7);
    EXPECT_NEAR(FireworksScene::sizeFactor(portrait), 1.7f * 1.0f, 1e-6);
    EXPECT_NEAR(FireworksScene::sizeFactor(frameOver(0, 0, 0, true, 6.5)), 3.6f / 3.4f, 1e-6);
}

TEST(FireworksScene, July4SitesLieNearTheirCitiesOnTheCamerasSide) {
    FireworksScene scene(Show::july4);
    const SeasonFrame frame = frameOver(38, -96, 0);
    for (std::int64_t draw = 0; draw < 200; ++draw) {
        const auto site = scene.site(frame, draw, camOf(frame));
        ASSERT_TRUE(site) << draw;
        // A dot product of 0.12 is an angle of about 83 degrees from the camera's direction, so
        // sites right at the globe's edge are left out as well as those behind it.
        EXPECT_GT(Vec3::dotProduct(*site, camOf(frame)), 0.12f);
        const bool near =
            std::any_of(sitemere::July4::sites.begin(), sitemere::July4::sites.end(), [&](const auto& city) {
                return std::abs(latitudeOf(*site) - city.latitude) <= 1.5 + 1e-4 &&
                       std::abs(longitudeOf(*site) - city.longitude) <= 1.5 + 1e-4;
            });
        EXPECT_TRUE(near) << draw;
    }
    // Facing the far side of the globe, nothing rises.
    const SeasonFrame away = frameOver(-38, 84, 0);
    // Latitude -38 and longitude 84 are exactly opposite the view used above. Three seconds would
    // otherwise bring the salvo and about nine more shells, so the hidden rockets are not just a
    // matter of too little time.
    FireworksScene hidden(Show::july4);
    hidden.update(away, plan);
    for (double t = 0.1; t < 3; t += 0.1)
        hidden.update(frameOver(-38, 84, t), plan);
    for (const auto& shell : hidden.shells())
        EXPECT_TRUE(shell.rocket->hidden);
    EXPECT_EQ(bursting(hidden), 0);
}

TEST(FireworksScene, NewYearFiresOverTheZonesJustPastMidnightOnly) {
    FireworksScene scene(Show::newYear);
    // 23:20 UTC is 00:20 on 1 January in Paris, which is one hour ahead in winter.
    const sitemere::Date midnightInParis = utc(2025, 12, 31, 23, 20);
    const auto zones = sitemere::NewYearWave::zones(midnightInParis);
    ASSERT_FALSE(zones.empty());
    const SeasonFrame frame = frameOver(45, 10, 0, true, 4.4, 1.4, midnightInParis);
    int found = 0;
    for (std::int64_t draw = 0; draw < 100; ++draw) {
        const auto site = scene.site(frame, draw, camOf(frame));
        // A draw may land where the camera cannot see it and then gives no site. The count of
        // found sites keeps the loop from passing with nothing checked.
        if (!site)
            continue;
        ++found;
        const bool nearZone = std::any_of(zones.begin(), zones.end(), [&](const auto& zone) {
            // Longitudes wrap at the date line. A site at 179 and a zone at -179 differ by 358
            // here, and the smaller of 358 and 2 is the true gap.
            double gap = std::fmod(std::abs(longitudeOf(*site) - zone.longitude), 360.0);
            return std::min(gap, 360 - gap) <= 7 + 1e-4;
        });
        EXPECT_TRUE(nearZone) << draw;
        const bool nearRow =
            std::any_of(FireworksScene::newYearLatitudes.begin(), FireworksScene::newYearLatitudes.end(),
                        [&](double row) { return std::abs(latitudeOf(*site) - row) <= 5 + 1e-4; });
        EXPECT_TRUE(nearRow) << draw;
    }
    EXPECT_GT(found, 50);
    EXPECT_GT(scene.launchRate(midnightInParis), 1);

    // Before the New Year only the first zone to celebrate waits, far out
    // in the Pacific: facing away from it there are no sites and no pictures.
    const SeasonFrame quiet = frameOver(0, 30, 0, false, 4.4, 1.4, utc(2025, 12, 29, 12));
    EXPECT_FALSE(scene.site(quiet, 3, camOf(quiet)));
    // The rate takes the date and not the camera, so it stays at 1.48 shells a second even though
    // this view has no site to fire from.
    EXPECT_DOUBLE_EQ(scene.launchRate(quiet.date), 1 + 1.6 * 0.3);
    scene.update(quiet, plan);
    for (const auto& still : scene.stills())
        EXPECT_TRUE(still->hidden);
}

TEST(FireworksScene, TheShowReadsAsFireworksAboveTheBadges) {
    // Several bursts at any moment, each spreading well wider than a count
    // badge and high above the pins, for both shows over the places they fire.
    const struct {
        Show show;
        double latitude, longitude;
        sitemere::Date date;
    } cases[] = {{Show::july4, 38, -96, utc(2025, 7, 5, 2)}, {Show::newYear, 45, 10, utc(2025, 12, 31, 23, 20)}};
    for (const auto& c : cases) {
        FireworksScene scene(c.show);
        int fewest = 1000;
        double sum = 0;
        int frames = 0;
        // Steps of a thirtieth of a second stay well under the 0.25 s cap, so no launch credit is
        // lost on the way.
        for (double t = 0; t < 12; t += 1.0 / 30) {
            scene.update(frameOver(c.latitude, c.longitude, t, true, 4.4, 1.4, c.date), plan);
            int alive = 0;
            for (const auto& shell : scene.shells()) {
                // A shell bursts once its climb is over. The value is negative while it still
                // rises, including when a pool slot has just been launched again, and such shells
                // do not count as alive.
                const double sinceBurst = t - (shell.launch + shell.climb);
                alive += shell.launch > -50 && sinceBurst >= 0 && sinceBurst < 1.5;
            }
            // The first three seconds are left out so that the opening salvo does not colour the
            // steady rate. The minimum and the average cover the remaining nine seconds.
            if (t >= 3) {
                fewest = std::min(fewest, alive);
                sum += alive;
                ++frames;
            }
        }
        EXPECT_GE(fewest, 2) << int(c.show);
        EXPECT_GE(sum / frames, 3.5) << int(c.show);
    }
    // A band that ends halfway down the view (a legend below it) keeps the
    // bursts in its upper half: north of the view's centre.
    SeasonFrame banded = frameOver(38, -96, 0);
    // The camera looks straight at latitude 38, so the upper half of the view corresponds to sites
    // north of it.
    banded.band = SeasonBand{0, 0.5};
    FireworksScene scene(Show::july4);
    int found = 0;
    for (std::int64_t draw = 0; draw < 200; ++draw)
        if (const auto site = scene.site(banded, draw, camOf(banded))) {
            ++found;
            EXPECT_GT(latitudeOf(*site), 38) << draw;
        }
    EXPECT_GT(found, 20);
    // At the default distance a globe radius is about 360 points: a burst
    // spreads over some 100 points, a count badge is some 20 wide.
    EXPECT_GE(FireworksScene::burstReach(), 0.14f);
    EXPECT_GE(FireworksScene::heightFactor(frameOver(38, -96, 0)), 0.2);
}

TEST(FireworksScene, AllShellsBusyDropsTheLaunch) {
    FireworksScene scene(Show::july4);
    double t = 0;
    scene.update(frameOver(38, -96, t), plan);
    // 3 shells a second for 6 s fill the pool of 16 with shells that are
    // still rising or burst less than 1.8 s ago.
    while (t < 6) {
        // The salvo of 4 and 6 × 3 = 18 later shells ask for 22 launches from 16 slots.
        t += 0.1;
        scene.update(frameOver(38, -96, t), plan);
    }
    // Slots that have never been launched hold a time below -50, so this counts the slots that
    // have been put to use.
    int live = 0;
    for (const auto& shell : scene.shells())
        live += shell.launch > -50;
    EXPECT_EQ(live, FireworksScene::shellCount);
    EXPECT_GT(scene.shot(), FireworksScene::shellCount);
}

TEST(FireworksScene, StillMotionShowsPaintedBurstsAndAStillAnimatedRoundTripPopsNothingOld) {
    FireworksScene scene(Show::july4);
    scene.update(frameOver(38, -96, 0), plan);
    scene.update(frameOver(38, -96, 0.4), plan);
    bool rising = false;
    for (const auto& shell : scene.shells())
        rising |= !shell.popped;
    // Without a shell still climbing at this point, the switch to still motion would have nothing
    // to cancel and the checks after it would prove little.
    ASSERT_TRUE(rising) << "the salvo's youngest shell is still climbing";

    // Going still marks every shell as popped, even those that had not burst. Otherwise their
    // burst times would be long past when motion resumes, and all of them would go off at once.
    scene.update(frameOver(38, -96, 0.5, false), plan);
    for (const auto& shell : scene.shells()) {
        EXPECT_TRUE(shell.rocket->hidden);
        EXPECT_TRUE(shell.popped);
        EXPECT_TRUE(shell.burst->particleSystems().empty());
    }
    int shown = 0;
    for (const auto& still : scene.stills())
        shown += !still->hidden;
    EXPECT_GT(shown, 3);

    // Back to motion: no second salvo, a short first step, no old shell pops.
    const auto shots = scene.shot();
    // The gap of almost 30 s counts as 0.25 s, worth 0.75 of a shell. With less than one shell of
    // credit left over, at most one launch can follow, and that rocket is still climbing in this
    // frame.
    scene.update(frameOver(38, -96, 30, true), plan);
    EXPECT_EQ(bursting(scene), 0);
    EXPECT_LE(scene.shot(), shots + 1);
    for (const auto& still : scene.stills())
        EXPECT_TRUE(still->hidden);
}

TEST(FireworksScene, StillBurstsFollowTheViewWhenTheGlobeTurnsFarAway) {
    FireworksScene scene(Show::july4);
    scene.update(frameOver(38, -96, 0, false), plan);
    std::vector<Vec3> first;
    for (const auto& still : scene.stills())
        if (!still->hidden)
            first.push_back(still->position());
    ASSERT_FALSE(first.empty());
    // A small turn keeps the picture as it is.
    scene.update(frameOver(38, -90, 1, false), plan);
    std::vector<Vec3> same;
    for (const auto& still : scene.stills())
        if (!still->hidden)
            same.push_back(still->position());
    EXPECT_EQ(same, first);
    // Turned to face the far side of the sites, then back half way: the
    // bursts are placed again where the camera can see them.
    const SeasonFrame turned = frameOver(38, -150, 2, false);
    scene.update(turned, plan);
    // Positions are normalized first because only the direction from the globe's centre decides
    // whether a burst faces the camera, not its height.
    int facing = 0;
    for (const auto& still : scene.stills())
        if (!still->hidden)
            facing += Vec3::dotProduct(still->position().normalized(), camOf(turned)) > 0.12f;
    EXPECT_GT(facing, 0);
}

TEST(FireworksScene, TheLayerMakesOneSceneForEachShow) {
    SeasonalLayer layer;
    layer.apply(sitemere::SeasonPlan{sitemere::Season::newYear, sitemere::SeasonMotion::animated, false});
    auto* newYear = dynamic_cast<FireworksScene*>(layer.scene());
    ASSERT_TRUE(newYear);
    EXPECT_EQ(newYear->show(), Show::newYear);
    EXPECT_EQ(newYear->root()->name, QStringLiteral("newyear"));
    // Applying a plan for another season puts a different scene in place, so the New Year pointer
    // is read only before this call.
    layer.apply(plan);
    auto* july4 = dynamic_cast<FireworksScene*>(layer.scene());
    ASSERT_TRUE(july4);
    EXPECT_EQ(july4->show(), Show::july4);
    EXPECT_EQ(july4->root()->name, QStringLiteral("july4"));
}
