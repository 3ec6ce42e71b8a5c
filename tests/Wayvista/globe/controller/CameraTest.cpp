/*
 * Moves the globe's camera by flights, framing, drags, inertia and idle turning, and checks where
 * it ends and how fast it goes. The tests set a camera, give the controller one command, let a
 * clock they control run on, and then read the camera, flight or velocity back. Longitude may run
 * past 180 while the globe moves, so a turn keeps one direction; a finished flight wraps it again.
 * Time since the last use decides whether the globe spins, which is why many tests set the camera
 * or call idle first.
 */
#include "GlobeFixture.h"
#include "Wayvista/globe/Longitude.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

using namespace wayvista;
using globectltest::GlobeTest;

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

// From 170 the target -170 is aimed at as 190, a turn of 20 degrees east instead of 340 west. The
// duration grows with the turn: 20 / 180 * 1.2 + 1.1, about 1.23 s.
TEST_F(GlobeTest, FlyingAcrossTheDateLineGoesTheShortWayAndEndsWrapped) {
    place(0, 170, 4.4);
    globe->flyTo(0, -170);
    ASSERT_TRUE(globe->flight().has_value());
    EXPECT_DOUBLE_EQ(globe->flight()->to.longitude, 190);
    EXPECT_NEAR(globe->flight()->duration, 20.0 / 180 * 1.2 + 1.1, 1e-9);

    double previous = globe->camera().longitude;
    // Sixty frames make one second, less than the flight's 1.23 s, so the longitude is still
    // unwrapped and can be compared with the frame before. The wrap to -170 comes in the longer
    // run after the loop.
    for (int i = 0; i < 60 && globe->flight(); ++i) {
        run(1.0 / 60);
        EXPECT_GE(globe->camera().longitude, previous - 1e-9); // eastwards all the way
        EXPECT_LE(globe->camera().longitude, 190 + 1e-9);
        EXPECT_GE(globe->camera().distance, GlobeController::minDistance);
        previous = globe->camera().longitude;
    }
    run(2);
    EXPECT_FALSE(globe->flight().has_value());
    EXPECT_DOUBLE_EQ(globe->camera().longitude, -170);
    EXPECT_DOUBLE_EQ(globe->camera().distance, 4.4);
}

// Finite distances are clamped to 1.08 and 6.5. One that is missing or not finite leaves the
// distance at 4.4; even minus infinity does so rather than becoming the lower limit. No time
// passes between the cases, so each flight replaces the last one while the camera stays put.
TEST_F(GlobeTest, FlightDistancesAreHeldWithinTheCameraLimits) {
    const struct {
        std::optional<double> asked;
        double aimed;
    } cases[] = {
        {10, 6.5}, {1.0, 1.08}, {2.2, 2.2}, {std::nullopt, 4.4}, {notANumber, 4.4}, {-inf, 4.4},
    };
    for (const auto& c : cases) {
        globe->flyTo(10, 20, c.asked);
        ASSERT_TRUE(globe->flight().has_value());
        EXPECT_DOUBLE_EQ(globe->flight()->to.distance, c.aimed) << c.asked.value_or(-1);
    }
}

// One point is framed from 1 + 0.35 * margin, so margin 1 gives 1.35 and margin 2 gives 1.7.
// Points at longitudes 0 and 150 centre on 75, which puts each 75 degrees, or 1.31 rad, from the
// middle. Opposite points have no middle direction and get the same view as no points at all.
TEST_F(GlobeTest, FramingFliesToShowThePoints) {
    const struct {
        std::vector<sitemere::GeoPoint> points;
        double margin;
        GlobeController::Camera target;
    } cases[] = {
        {{}, 1, {25, -50, 4.4}},         // nothing: a default view at the current longitude
        {{{40, 10}}, 1, {40, 10, 1.35}}, // one point: the closest reach
        {{{40, 10}}, 2, {40, 10, 1.7}},
        {{{0, 0}, {0, 150}}, 1, {0, 75, 4.4}},            // spread wider than 1.2 rad
        {{{0, 0}, {0, 180}}, 1, {25, -50, 4.4}},          // points that cancel out
        {{{notANumber, 3}, {10, 20}}, 1, {10, 20, 1.35}}, // a point that is nowhere is left out
    };
    for (const auto& c : cases) {
        // A flight left over from the case before would otherwise satisfy the check that framing
        // started one.
        globe->stop();
        globe->frame(c.points, c.margin);
        ASSERT_TRUE(globe->flight().has_value()) << c.points.size();
        EXPECT_NEAR(globe->flight()->to.latitude, c.target.latitude, 1e-9) << c.points.size();
        EXPECT_NEAR(globe->flight()->to.longitude, c.target.longitude, 1e-9) << c.points.size();
        EXPECT_NEAR(globe->flight()->to.distance, c.target.distance, 1e-9) << c.points.size();
    }
}

// With motion reduced a flight becomes a jump within the call itself, with no tick needed, and the
// end of a drag leaves no velocity.
TEST_F(GlobeTest, ReducedMotionJumpsAndLeavesNoInertiaOrSpin) {
    platform::motion::setReduceMotionOverride(true);
    globe->flyTo(10, 20, 2);
    EXPECT_FALSE(globe->flight().has_value());
    EXPECT_EQ(globe->camera(), (GlobeController::Camera{10, 20, 2}));

    globe->beginDrag();
    globe->endDrag(1000, 0);
    EXPECT_EQ(globe->velocity(), GlobeController::Velocity{});
    // Long idleness would normally start the spin, so an unchanged camera after a second shows
    // that it is held back too.
    idle();
    run(1);
    EXPECT_EQ(globe->camera(), (GlobeController::Camera{10, 20, 2}));
    EXPECT_FALSE(globe->moving());

    // A selected place's ring holds still at its rest size: nothing to draw.
    sitemere::Place place;
    place.id = QStringLiteral("z1");
    place.latitude = 10;
    place.longitude = 20;
    globe->setSelected(place);
    // One frame passes before the spy is attached, so the redraw that the selection itself may
    // cause is not counted.
    run(1.0 / 60);
    QSignalSpy redraws(globe.get(), &GlobeController::redrawNeeded);
    for (int frame = 0; frame < 30; ++frame) {
        // The scene's own animations and the controller run on separate clocks; both are advanced
        // so that neither can ask for a frame unnoticed.
        globe->scene().scene()->advance(1.0 / 60);
        run(1.0 / 60);
    }
    EXPECT_TRUE(redraws.isEmpty());
    EXPECT_EQ(globe->scene().ring()->scale(), platform::scene::Vec3(1, 1, 1));

    // Motion allowed again, it pulses.
    platform::motion::setReduceMotionOverride(false);
    run(1.0 / 60);
    globe->scene().scene()->advance(0.35);
    EXPECT_FALSE(redraws.isEmpty());
    EXPECT_GT(globe->scene().ring()->scale().x(), 1.05f);
}

// The cap applies to the length of the velocity vector, not to each axis. A drag to the right
// turns the camera west, hence the negative longitude speed.
TEST_F(GlobeTest, DragInertiaIsCappedStopsAtTheLatitudeLimitAndSurvivesAStall) {
    globe->beginDrag();
    EXPECT_TRUE(globe->dragging());
    globe->endDrag(10000, 0); // 800-point view at 4.4: about 1466 degrees a second
    EXPECT_FALSE(globe->dragging());
    EXPECT_NEAR(std::hypot(globe->velocity().longitude, globe->velocity().latitude), 400, 1e-9);
    EXPECT_LT(globe->velocity().longitude, 0);

    place(80, 0, 4.4);
    globe->beginDrag();
    globe->endDrag(0, 100 / globe->degreesPerPoint()); // 100 degrees a second northwards
    // A full second at this speed would carry the camera far over the pole. Counted as 0.1 s, the
    // step still passes 85 from 80 and is clamped there, while the velocity decays by exp(-3.2 *
    // 0.1) to about 73 and is not zeroed by the limit.
    clock += 1;                                        // a stalled timer counts as a tenth of a second
    globe->tick();
    EXPECT_DOUBLE_EQ(globe->camera().latitude, 85);
    EXPECT_NEAR(globe->velocity().latitude, 100 * std::exp(-0.32), 1e-9);

    globe->drag(0, 1e6);
    EXPECT_DOUBLE_EQ(globe->camera().latitude, 85);
    globe->drag(notANumber, 0); // ignored
    EXPECT_TRUE(std::isfinite(globe->camera().longitude));
}

// After idle the globe would spin, so an exactly equal longitude shows that the selection holds
// it. The fling afterwards still moves the camera with the place selected.
TEST_F(GlobeTest, SelectionStopsTheSpinButNotInertia) {
    idle();
    globe->setSelected(sitemere::Place{});
    const double start = globe->camera().longitude;
    run(1);
    EXPECT_DOUBLE_EQ(globe->camera().longitude, start);

    globe->beginDrag();
    globe->endDrag(-1000, 0); // a fling eastwards
    run(0.1);
    EXPECT_GT(globe->camera().longitude, start);
}

// The spin starts after 8 s without use and the fixture begins with 5 s of that behind it: two
// seconds make 7, six more make 13, past the end of the ramp at 12. Sixty ticks of movement give a
// single movingChanged, as the signal marks a change of state and not each step.
TEST_F(GlobeTest, AnIdleGlobeSpinsEastAndOnlyMovingNotifies) {
    int movingChanges = 0;
    QObject::connect(globe.get(), &GlobeController::movingChanged, [&] { ++movingChanges; });
    const double start = globe->camera().longitude;
    run(2, 0.1); // idle 7 s after two seconds: still
    EXPECT_DOUBLE_EQ(globe->camera().longitude, start);
    EXPECT_EQ(movingChanges, 0);
    run(6, 0.1); // the spin ramps up from 3 s after creation to full speed 4 s later
    EXPECT_GT(globe->camera().longitude, start);
    EXPECT_TRUE(globe->moving());
    EXPECT_EQ(movingChanges, 1);
    run(10, 0.1); // one degree a second at full speed
    const double before = globe->camera().longitude;
    run(1, 0.1);
    EXPECT_NEAR(globe->camera().longitude - before, 1, 1e-9);
}

TEST_F(GlobeTest, AnIdleGlobeInTheJuly4SeasonTurnsTowardsItsTarget) {
    seasonDate = dateAt(2025, 7, 4, 18);
    // This uses up the one immediate turn to the target; otherwise it could override the
    // longitudes that the cases set.
    run(0.1, 0.1); // the season check finds the plan and turns to it once
    ASSERT_TRUE(globe->facedSeasonTarget());
    const struct {
        double from;
        double held; // where the turn ends, facing longitude -96
    } cases[] = {{0, -96}, {100, 264}};
    // From 100 the way to -96 is 196 degrees west or 164 east, so the globe goes east and ends at
    // 264, which is -96 unwrapped. At 1.5 degrees a second that takes about 109 s, well inside the
    // 200 s run.
    for (const auto& c : cases) {
        place(20, c.from, 4.4);
        idle();
        run(1, 0.1);
        EXPECT_NEAR(std::abs(globe->camera().longitude - c.from), 1.5, 1e-9) << c.from; // 1.5 degrees a second
        EXPECT_LT(std::abs(globe->camera().longitude - c.held), std::abs(c.from - c.held)) << c.from;
        run(200, 0.1);
        EXPECT_NEAR(globe->camera().longitude, c.held, 1e-9) << c.from;
    }
}

TEST_F(GlobeTest, TheFirstSeasonWithATargetTurnsTheGlobeAtOnceAndOnlyOnce) {
    seasonDate = dateAt(2025, 7, 4, 18);
    run(1.0 / 60);
    EXPECT_TRUE(globe->facedSeasonTarget());
    EXPECT_DOUBLE_EQ(globe->camera().longitude, -96);

    place(globe->camera().latitude, 0, globe->camera().distance); // a jump counts as use: no spin
    // Three seconds are too short for the idle spin to begin, so any movement here would be a
    // second turn to the target.
    run(3);
    EXPECT_DOUBLE_EQ(globe->camera().longitude, 0);
}

// The result is the target plus whole turns, as close to the reference as possible. 1e9 lies 280
// degrees past a whole turn, so 10 becomes 1e9 + 90, only 85 from the reference. At exactly half a
// turn from 0, both 180 and -180 stay as they are, whereas shortestTurn gives -180 for 180.
TEST(LongitudeTest, UnwrapsInConstantTimeAndPassesBadValuesThrough) {
    const struct {
        double target, reference, unwrapped;
    } cases[] = {
        {-170, 170, 190}, {170, -170, -190},       {10, 10, 10}, {180, 0, 180}, {-180, 0, -180},
        {540, 0, 180},    {10, 1e9 + 5, 1e9 + 90}, {370, 0, 10},
    };
    for (const auto& c : cases) {
        const double got = longitude::unwrapNear(c.target, c.reference);
        EXPECT_NEAR(got, c.unwrapped, 1e-6) << c.target << " near " << c.reference;
    }
    // An infinite or undefined input has no nearest turn and comes out as NaN, which callers have
    // to expect.
    EXPECT_TRUE(std::isnan(longitude::unwrapNear(inf, 0)));
    EXPECT_TRUE(std::isnan(longitude::unwrapNear(0, notANumber)));
    EXPECT_EQ(longitude::shortestTurn(180), -180);
    EXPECT_EQ(longitude::shortestTurn(-196), 164);
    EXPECT_EQ(longitude::normalized(190), -170);
}

TEST_F(GlobeTest, ALongSpunLongitudeStillFliesTheShortWayAndBadTargetsAreIgnored) {
    // 3.6e7 is exactly 100000 turns, so the camera faces longitude 10 and the flight to 20 needs
    // only 10 degrees more. Landing drops the whole turns.
    place(0, 3.6e7 + 10, 4.4); // about a year of idle spin
    globe->flyTo(0, 20);
    ASSERT_TRUE(globe->flight().has_value());
    EXPECT_NEAR(globe->flight()->to.longitude, 3.6e7 + 20, 1e-6);
    run(3);
    EXPECT_NEAR(globe->camera().longitude, 20, 1e-6);

    globe->flyTo(notANumber, 0);
    globe->flyTo(0, inf);
    EXPECT_FALSE(globe->flight().has_value());
    EXPECT_NEAR(globe->camera().longitude, 20, 1e-6);
}
