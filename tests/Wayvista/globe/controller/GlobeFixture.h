#pragma once
// A controller on a hand-stepped media clock, with motion not reduced.
#include "Wayvista/globe/GlobeController.h"
#include "platform/gl/SceneView.h"
#include "platform/motion/ReduceMotion.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace globectltest {

class GlobeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::motion::setReduceMotionOverride(false);
        globe = std::make_unique<wayvista::GlobeController>([this] { return clock; });
        globe->setSeasonClock([this] { return seasonDate; });
    }
    void TearDown() override {
        globe.reset();
        view.reset();
        platform::motion::setReduceMotionOverride(std::nullopt);
    }

    // Ticks every `step` seconds for `seconds`.
    void run(double seconds, double step = 1.0 / 60) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            clock += step;
            globe->tick();
        }
    }

    // A hidden view of the given size; the timer is stopped so only the test ticks.
    void attachView(int width, int height) {
        view = std::make_unique<platform::gl::SceneView>();
        view->resize(width, height);
        view->setScene(globe->scene().scene());
        view->setPointOfView(globe->scene().cameraNode());
        globe->attach(view.get());
        globe->stopTimer();
    }

    // Puts the camera somewhere at once.
    void place(double latitude, double longitude, double distance) { globe->jumpTo({latitude, longitude, distance}); }

    // Lets the globe sit untouched long enough for the idle spin to run at
    // full speed; the next tick steps the camera by at most a tenth of a second.
    void idle() { clock += 100; }

    // A date of no season, so nothing turns the globe by itself.
    static sitemere::Date dateAt(int year, int month, int day, int hour = 12) {
        return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()));
    }

    double clock = 100;
    sitemere::Date seasonDate = dateAt(2025, 3, 18);
    std::unique_ptr<platform::gl::SceneView> view;
    std::unique_ptr<wayvista::GlobeController> globe;
};

} // namespace globectltest
