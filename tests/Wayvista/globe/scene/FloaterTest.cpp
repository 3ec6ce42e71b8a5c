#include <gtest/gtest.h>

#include <cmath>

#include "Wayvista/seasons/Floater.h"

using namespace wayvista;

namespace {

SeasonFrame frameAt(double distance, double aspect) {
    SeasonFrame frame;
    frame.distance = distance;
    frame.aspect = aspect;
    return frame;
}

// A floater that sits at a chosen progress p at time 0.
Floater floaterAt(double p, bool front = false) {
    Floater f;
    f.phase = p;
    f.speed = 0.3;
    f.front = front;
    f.size = 0.1;
    return f;
}

} // namespace

TEST(Floater, RisesFromBelowTheViewAndFadesInAndOut) {
    const SeasonFrame frame = frameAt(4.4, 1.5);
    const double c = 4.4 + 0.9; // behind the globe
    const double h = 0.2867453857588079 * c;

    const auto bottom = floaterAt(0).place(frame, 0);
    EXPECT_NEAR(bottom.position.y(), -1.25 * h, 1e-5);
    EXPECT_NEAR(bottom.position.z(), -c, 1e-5);
    EXPECT_FLOAT_EQ(bottom.opacity, 0);

    const auto middle = floaterAt(0.5).place(frame, 0);
    EXPECT_NEAR(middle.position.y(), 0, 1e-5);
    EXPECT_FLOAT_EQ(middle.opacity, 1);
    EXPECT_NEAR(middle.scale, std::min(1.6 * h * 1.5, h) * 0.1, 1e-6);

    EXPECT_NEAR(floaterAt(0.1).place(frame, 0).opacity, 2.5 * 0.1 * 7 / 2.5, 1e-5);

    // Time moves it up by speed × t half-heights, wrapping round.
    Floater moving = floaterAt(0.5);
    EXPECT_NEAR(moving.place(frame, 2).position.y(), 0.6 * h, 1e-4);
    EXPECT_NEAR(moving.place(frame, 2 + 2.5 / 0.3).position.y(), 0.6 * h, 1e-4);
}

TEST(Floater, ABandTooThinHidesIt) {
    SeasonFrame frame = frameAt(3, 1);
    frame.band = SeasonBand{0.45, 0.5};
    const auto hidden = floaterAt(0.5).place(frame, 0);
    EXPECT_FLOAT_EQ(hidden.opacity, 0);
    EXPECT_EQ(hidden.position.x(), 0);
    EXPECT_EQ(hidden.position.y(), 0);
    EXPECT_NEAR(hidden.position.z(), -(3 + 0.9), 1e-5);
}

TEST(Floater, AFrontFloaterSlidesToTheGlobesEdgeOnItsOwnSide) {
    const SeasonFrame frame = frameAt(3, 1);
    const double c = std::max((3 - 1) * 0.55, 0.25);
    const double r = std::tan(std::asin(1.0 / 3)) * c * 1.12;
    for (const double x : {-0.05, 0.0, 0.05}) {
        Floater f = floaterAt(0.5, true);
        f.x = x;
        const auto placed = f.place(frame, 0);
        EXPECT_NEAR(placed.position.y(), 0, 1e-6);
        EXPECT_NEAR(std::abs(placed.position.x()), r, 1e-5);
        EXPECT_EQ(placed.position.x() < 0, x < 0) << x;
    }
}
