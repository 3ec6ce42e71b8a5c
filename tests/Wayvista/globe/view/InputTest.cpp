/*
 * Synthesized mouse, wheel, pinch and key events go straight to the scene view, and the outcome is
 * read from the controller's camera, flight, velocity and drag state, and in the first test from
 * the model's selection. The cases start from a fixed camera set by lookAt, which also ticks the
 * controller so that pins are laid out before one is looked up. The clock then stands still, so a
 * started flight stays at its beginning and its destination can be checked. Mouse timing comes
 * from the timestamps passed in.
 */
#include "GlobeViewFixture.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;

// Press and release decide between click and drag by the straight distance between them, not by
// the path. The pointer strays by (30, 10) and comes back to the pin: 3.9 points from the press
// still selects the place and starts a flight, while exactly 4.0 does neither.
TEST_F(GlobeViewTest, AReleaseNearerThanFourPointsIsAClickEvenAfterWandering) {
    const struct {
        double travel;
        bool click;
    } cases[] = {{3.9, true}, {4.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.travel);
        open({place("z1", 40, -75)});
        lookAt(40, -75, 4.4);
        const QPointF pin = firstCluster();
        const QPointF start = pin - QPointF(c.travel, 0);
        mouse(QEvent::MouseButtonPress, start, 1000);
        EXPECT_TRUE(globe().dragging());
        mouse(QEvent::MouseMove, start + QPointF(30, 10), 1010);
        mouse(QEvent::MouseMove, pin, 1020);
        mouse(QEvent::MouseButtonRelease, pin, 1030);

        EXPECT_FALSE(globe().dragging());
        EXPECT_EQ(model->selectedPlaceID().has_value(), c.click);
        EXPECT_EQ(globe().flight().has_value(), c.click);
    }
}

// The gap between the last move and the release decides the fling. With the last move at 1020, a
// release at 1100 (80 ms) still flings and one at 1101 does not.
TEST_F(GlobeViewTest, AQuickFlickKeepsTurningAndARestedPointerStops) {
    const struct {
        quint64 restMs;
        bool flings;
    } cases[] = {{20, true}, {80, true}, {81, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restMs);
        open({});
        lookAt(0, 0, 4.4);
        mouse(QEvent::MouseButtonPress, QPointF(300, 300), 1000);
        mouse(QEvent::MouseMove, QPointF(320, 300), 1010);
        mouse(QEvent::MouseMove, QPointF(340, 300), 1020);
        EXPECT_LT(globe().camera().longitude, 0); // the globe follows the pointer
        mouse(QEvent::MouseButtonRelease, QPointF(340, 300), 1020 + c.restMs);
        EXPECT_EQ(globe().velocity().longitude < 0, c.flings);
        // The drag keeps y at 300, so no sideways drift may leak into the latitude.
        EXPECT_EQ(globe().velocity().latitude, 0);
    }
}

TEST_F(GlobeViewTest, ADoubleClickFliesToAClusterOrZoomsInAndIsNeverAlsoAClick) {
    const struct {
        const char* name;
        double latitude; // of the one place
        std::optional<double> flight;
        double distance;
    } cases[] = {{"on a pin", 40, 1 + 0.45 * 3.4, 4.4}, {"on empty globe", -40, std::nullopt, 1 + 3.4 / 1.8}};
    // The camera looks at latitude 40 and (400, 300) is the middle of the view, so a place at 40
    // lies under the pointer and one at -40 does not. The pin case starts a flight to 1 + 0.45 *
    // 3.4 = 2.53 with the camera still at 4.4; the empty case zooms at once to about 2.89.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({place("z1", c.latitude, -75)});
        lookAt(40, -75, 4.4);
        const QPointF at(400, 300);
        click(at, 1000);
        mouse(QEvent::MouseButtonDblClick, at, 1100);
        mouse(QEvent::MouseButtonRelease, at, 1150);

        EXPECT_DOUBLE_EQ(globe().camera().distance, c.distance);
        EXPECT_EQ(globe().flight().has_value(), c.flight.has_value());
        if (c.flight && globe().flight()) { // a click on release would fly to 2.2 instead
            EXPECT_NEAR(globe().flight()->to.distance, *c.flight, 1e-12);
        }
        EXPECT_FALSE(globe().dragging());
    }
}

TEST_F(GlobeViewTest, TheWheelThePinchAndTheZoomKeysZoomWithinTheLimits) {
    // Read from the application because the expected wheel step scales with this setting.
    const double lines = QApplication::wheelScrollLines();
    const auto key = [](int code, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return std::make_shared<QKeyEvent>(QEvent::KeyPress, code, modifiers, QString::fromLatin1(text));
    };
    const auto wheel = [](QPoint pixels, QPoint angle) {
        return std::make_shared<QWheelEvent>(QPointF(400, 300), QPointF(400, 300), pixels, angle, Qt::NoButton,
                                             Qt::NoModifier, Qt::NoScrollPhase, false);
    };
    const auto pinch = [](double value) {
        return std::make_shared<QNativeGestureEvent>(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                                     QPointF(400, 300), QPointF(400, 300), QPointF(400, 300), value,
                                                     QPointF());
    };
    // Zoom scales the height above the surface, distance minus 1, which starts at 3.4: plus gives
    // 1 + 3.4 / 1.5, about 3.27. Large steps stop at 1.08 and 6.5. A wheel event with pixel deltas
    // counts as scrolling, so it is accepted without zooming or ending the flight.
    const struct {
        const char* name;
        std::shared_ptr<QEvent> event;
        double distance;
        bool accepted;
        bool stopsFlight;
    } cases[] = {
        {"+", key(Qt::Key_Plus, "+", Qt::ShiftModifier), 1 + 3.4 / 1.5, true, true},
        {"=", key(Qt::Key_Equal, "="), 1 + 3.4 / 1.5, true, true},
        {"-", key(Qt::Key_Minus, "-"), 1 + 3.4 * 1.5, true, true},
        {"_", key(Qt::Key_Underscore, "_", Qt::ShiftModifier), 1 + 3.4 * 1.5, true, true},
        {"a", key(Qt::Key_A, "a"), 4.4, false, false},
        {"wheel up one step", wheel({}, {0, 120}), 1 + 3.4 / std::exp(0.06 * lines), true, true},
        {"wheel far down", wheel({}, {0, -120 * 40}), 6.5, true, true},
        {"wheel far up", wheel({}, {0, 120 * 40}), 1.08, true, true},
        {"trackpad scroll", wheel({10, -20}, {0, -120}), 4.4, true, false},
        {"pinch out", pinch(0.5), 1 + 3.4 / 1.7, true, true},
        {"pinch far in", pinch(-5), 6.5, true, true},
    };
    open({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lookAt(0, 0, 4.4);
        globe().flyTo(10, 10); // a flight under way
        // Qt events start out accepted, so the flag is cleared to let the check below show whether
        // the key, wheel or pinch was really taken.
        c.event->setAccepted(false);
        QApplication::sendEvent(input(), c.event.get());
        EXPECT_NEAR(globe().camera().distance, c.distance, 1e-12);
        EXPECT_EQ(c.event->isAccepted(), c.accepted);
        EXPECT_EQ(globe().flight().has_value(), !c.stopsFlight);
    }
}

TEST_F(GlobeViewTest, TrackpadScrollingTurnsTheGlobeAndArrowKeysNudgeIt) {
    open({});
    lookAt(0, 0, 4.4);
    QWheelEvent scroll(QPointF(400, 300), QPointF(400, 300), QPoint(10, -20), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input(), &scroll);
    // Degrees per point can be read after the scroll because scrolling leaves the distance alone.
    const double k = globe().degreesPerPoint();
    EXPECT_NEAR(globe().camera().longitude, 10 * k, 1e-9);
    EXPECT_NEAR(globe().camera().latitude, 20 * k, 1e-9);

    const struct {
        int key;
        double latitude;
        double longitude;
    } arrows[] = {{Qt::Key_Left, 0, -0.25}, {Qt::Key_Right, 0, 0.25}, {Qt::Key_Down, -0.2, 0}, {Qt::Key_Up, 0.2, 0}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.key);
        lookAt(0, 0, 4.4);
        QKeyEvent press(QEvent::KeyPress, arrow.key, Qt::NoModifier);
        QApplication::sendEvent(input(), &press);
        ASSERT_TRUE(globe().flight());
        // Arrow steps are fractions of the degrees spanned by the view's 600-point height: 0.25
        // sideways is worth 150 points, 0.2 up or down 120.
        const double span = globe().degreesPerPoint() * 600;
        EXPECT_NEAR(globe().flight()->to.latitude, arrow.latitude * span, 1e-9);
        EXPECT_NEAR(globe().flight()->to.longitude, arrow.longitude * span, 1e-9);
    }
}
