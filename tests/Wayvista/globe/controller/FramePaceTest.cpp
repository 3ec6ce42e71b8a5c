/*
 * Checks how often the controller's timer fires and when it asks for a redraw. The tests put the
 * globe into a state, advance a clock of their own, call tick by hand, and read the interval
 * chosen for the next tick. The interval follows the fastest thing going on, or the next thing due
 * when all is still. Redraw signals are counted separately, since a timer that wakes for a check
 * need not draw.
 */
#include "GlobeFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>

using namespace wayvista;
using globectltest::GlobeTest;

namespace {

// A fixed zoo at 40, -75, used for the selection ring and, moved slightly, for a group of
// neighbouring places.
sitemere::Place somewhere() {
    sitemere::Place place;
    place.id = QStringLiteral("z1");
    place.name = place.id;
    place.latitude = 40;
    place.longitude = -75;
    place.kinds = {sitemere::PlaceKind::zoo};
    return place;
}

} // namespace

class FramePaceTest : public GlobeTest {
  protected:
    // A view with the controller's timer running, as on screen, and a
    // settled layout.
    void attachRunning() {
        attachView(800, 600);
        globe->attach(view.get());
        QElapsedTimer waited;
        waited.start();
        // Loading needs real time and a turning event loop, so this wait uses a real timer, unlike
        // the test clock. After 20 s it gives up without failing.
        while (globe->scene().loading() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        run(0.1);
    }
};

// A still globe wakes about once a second for the season check, a little sooner if part of that
// second has gone. Flights and inertia run at 16 ms, the ring's pulse at 33 ms, and the slow idle
// spin gets by with a few frames a second.
TEST_F(FramePaceTest, TheTimerKeepsThePaceOfWhatMovesAndAsksForFramesOnlyThen) {
    const struct {
        const char* situation;
        std::function<void(GlobeController&)> setUp;
        bool redraws;
        int fastestMs;
        int slowestMs;
    } cases[] = {
        {"nothing moves", [](GlobeController& g) { g.setSpinAllowed(false); }, false, 900, 1000},
        {"motion reduced", [](GlobeController&) { platform::motion::setReduceMotionOverride(true); }, false, 900, 1000},
        {"the idle spin turns", [](GlobeController&) {}, true, 100, 250},
        {"a flight", [](GlobeController& g) { g.flyTo(10, 20); }, true, 16, 16},
        {"the selection ring pulses", [](GlobeController& g) { g.setSelected(somewhere()); }, true, 33, 33},
        {"the selection ring under reduced motion",
         [](GlobeController& g) {
             platform::motion::setReduceMotionOverride(true);
             g.setSelected(somewhere());
         },
         false, 900, 1000},
        {"inertia after a fling",
         [](GlobeController& g) {
             g.beginDrag();
             g.endDrag(600, 0);
         },
         true, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Each case gets a fresh fixture. GoogleTest also calls SetUp before the body and TearDown
        // after it, so both must bear being called twice in a row.
        SetUp();
        attachRunning();
        idle(); // untouched for long: the spin, if allowed, turns at full speed
        c.setUp(*globe);
        clock += 1.0 / 60;
        // The first tick absorbs redraws caused by the set-up. The spies are attached after it and
        // see only what a steady frame asks for.
        globe->tick();
        QSignalSpy redraws(globe.get(), &GlobeController::redrawNeeded);
        QSignalSpy partRedraws(globe.get(), &GlobeController::areaRedrawNeeded);
        clock += 1.0 / 60;
        globe->tick();
        // Redrawing the whole view or only a part of it counts equally as asking for a frame.
        EXPECT_EQ(!redraws.isEmpty() || !partRedraws.isEmpty(), c.redraws);
        EXPECT_GE(globe->timerInterval(), c.fastestMs);
        EXPECT_LE(globe->timerInterval(), c.slowestMs);
        TearDown();
    }
}

TEST_F(FramePaceTest, TheIdleSpinKeepsItsSpeedAtItsSlowPace) {
    attachRunning();
    idle();
    globe->tick();
    const int interval = globe->timerInterval();
    ASSERT_GT(interval, 100); // a few frames a second
    const double start = globe->camera().longitude;
    for (int ticks = 0; ticks < 10; ++ticks) {
        // The clock moves by the interval the timer chose, as it would on screen. That is more
        // than 0.1 s, so a spin that limited its steps to a tenth of a second would fall behind:
        // at 200 ms, ten ticks must turn 2 degrees, not 1.
        clock += interval / 1000.0;
        globe->tick();
    }
    EXPECT_NEAR(globe->camera().longitude - start, 10 * interval / 1000.0, 1e-6); // a degree a second
}

TEST_F(FramePaceTest, ASlowTimerWakesAtOnceForInputAndInTimeForTheIdleSpin) {
    attachRunning();
    globe->jumpTo({20, 30, 4.4}); // an interaction: the spin waits 8 s
    clock += 7.5;
    // Of the 8 s wait 0.5 s is left, which is sooner than the season check, so the timer must pick
    // the shorter of the two.
    globe->tick();
    // The season check is due in a second, the spin in half a second.
    EXPECT_NEAR(globe->timerInterval(), 500, 20);

    globe->setSpinAllowed(false);
    idle();
    globe->tick();
    EXPECT_EQ(globe->timerInterval(), 1000);
    QSignalSpy redraws(globe.get(), &GlobeController::redrawNeeded);
    globe->beginDrag();
    // No tick comes between the drag's start and this check: beginDrag itself has to shorten the
    // interval, or the first movement could lag by up to a second.
    EXPECT_EQ(globe->timerInterval(), 16);
    globe->drag(30, 0);
    EXPECT_EQ(redraws.size(), 1); // the camera moved
}

TEST_F(FramePaceTest, AResizedViewIsLaidOutForTheNextFrameWithoutATick) {
    attachView(800, 600);
    std::vector<sitemere::Place> places;
    for (int i = 0; i < 3; ++i) {
        sitemere::Place p = somewhere();
        p.id = QString::number(i);
        p.latitude += 0.1 * i;
        places.push_back(p);
    }
    globe->setPlaces(places, sitemere::VisitLog(), std::nullopt, false);
    place(40, -75, 4.4);
    run(1.0 / 60);
    // The three places lie 0.1 degree apart and yield a single label at this distance, so one
    // point is enough to follow the layout.
    ASSERT_EQ(globe->labels().size(), 1u);
    const QPointF before = globe->labels().front().point;

    QSignalSpy redraws(globe.get(), &GlobeController::redrawNeeded);
    view->resize(400, 300);
    // Nothing runs or ticks after the resize, so the layout has to be current once the frame is
    // prepared. Half the view size puts the label at half its former coordinates.
    globe->prepareFrame();
    ASSERT_EQ(globe->labels().size(), 1u);
    EXPECT_NEAR(globe->labels().front().point.x(), before.x() / 2, 0.5);
    EXPECT_NEAR(globe->labels().front().point.y(), before.y() / 2, 0.5);
    EXPECT_TRUE(redraws.isEmpty()); // the frame being drawn shows it
}
