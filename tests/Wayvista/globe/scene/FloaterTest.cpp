#include <gtest/gtest.h>

#include <cmath>

#include "Wayvista/globe/GlobeViewport.h"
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

// Where a placement shows in the view, as the globe's camera projects it:
// x and y from -1 to 1 across the view (y up), its height in half-heights,
// and how far in front of the camera it stands.
struct OnScreen {
    double x, y, size, depth;
};

OnScreen seen(const Floater::Placement& placement, const SeasonFrame& frame) {
    const double depth = -placement.position.z();
    const double halfHeight = depth * GlobeViewport::halfFieldTangent;
    return {placement.position.x() / (halfHeight * frame.aspect), placement.position.y() / halfHeight,
            placement.scale / halfHeight, depth};
}

// The radius of the globe's disc in the view, in half-heights.
double globeRadiusOnScreen(double distance) {
    return std::tan(std::asin(1 / distance)) / GlobeViewport::halfFieldTangent;
}

} // namespace

TEST(Floater, RisesBehindTheGlobeFromBelowTheViewToAboveItFadingInAndOut) {
    const SeasonFrame frame = frameAt(4.4, 1.5);

    const OnScreen bottom = seen(floaterAt(0).place(frame, 0), frame);
    EXPECT_LT(bottom.y, -1);
    EXPECT_FLOAT_EQ(floaterAt(0).place(frame, 0).opacity, 0);
    EXPECT_GT(bottom.depth, frame.distance); // beyond the globe's centre: the globe hides it

    const OnScreen middle = seen(floaterAt(0.5).place(frame, 0), frame);
    EXPECT_NEAR(middle.y, 0, 1e-5);
    EXPECT_FLOAT_EQ(floaterAt(0.5).place(frame, 0).opacity, 1);
    EXPECT_NEAR(middle.size, 0.1, 1e-6); // its size is a share of the view

    EXPECT_GT(seen(floaterAt(0.999).place(frame, 0), frame).y, 1);
    EXPECT_NEAR(floaterAt(0.999).place(frame, 0).opacity, 0, 0.01);

    // It fades in as it enters the view.
    const float entering = floaterAt(0.05).place(frame, 0).opacity;
    EXPECT_GT(entering, 0);
    EXPECT_LT(entering, floaterAt(0.1).place(frame, 0).opacity);
    EXPECT_LT(floaterAt(0.1).place(frame, 0).opacity, 1);

    // Its speed is in half-heights a second, and it comes round again.
    const Floater moving = floaterAt(0.5);
    EXPECT_NEAR(seen(moving.place(frame, 1), frame).y, 0.3, 1e-4);
    double lastY = seen(moving.place(frame, 0), frame).y;
    double time = 0.5;
    for (; seen(moving.place(frame, time), frame).y > lastY; time += 0.5)
        lastY = seen(moving.place(frame, time), frame).y;
    EXPECT_GT(lastY, 1);
    EXPECT_LT(seen(moving.place(frame, time), frame).y, -1);
}

TEST(Floater, ABandTooThinHidesIt) {
    SeasonFrame frame = frameAt(3, 1);
    frame.band = SeasonBand{0.45, 0.5};
    const auto hidden = floaterAt(0.5).place(frame, 0);
    EXPECT_FLOAT_EQ(hidden.opacity, 0);
    EXPECT_GT(seen(hidden, frame).depth, frame.distance);
}

TEST(Floater, AFrontFloaterPassesJustOutsideTheGlobeOnItsOwnSide) {
    const SeasonFrame frame = frameAt(3, 1);
    const double globe = globeRadiusOnScreen(frame.distance);
    for (const double x : {-0.05, 0.0, 0.05}) {
        Floater f = floaterAt(0.5, true);
        f.x = x;
        const OnScreen at = seen(f.place(frame, 0), frame);
        EXPECT_LT(at.depth, frame.distance - 1) << x; // nearer than the globe's nearest point
        EXPECT_NEAR(at.y, 0, 1e-6) << x;
        EXPECT_GE(std::abs(at.x), globe) << x;
        EXPECT_LT(std::abs(at.x), globe * 1.2) << x;
        EXPECT_EQ(at.x < 0, x < 0) << x;
    }
}
