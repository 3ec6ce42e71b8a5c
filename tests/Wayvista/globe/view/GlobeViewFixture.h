#pragma once
// A globe view over a small catalog, shown at 800 x 600, with its
// controller on a hand-stepped clock so that nothing moves between events.
#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "Wayvista/screens/globe/ModelGlobeView.h"
#include "Wayvista/seasons/SeasonScene.h"
#include "platform/motion/ReduceMotion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace globeviewtest {

inline sitemere::Place place(const char* id, double latitude, double longitude) {
    sitemere::Place place;
    place.id = QString::fromUtf8(id);
    place.name = place.id;
    place.latitude = latitude;
    place.longitude = longitude;
    place.country = QStringLiteral("US");
    place.kinds = {sitemere::PlaceKind::zoo};
    return place;
}

class GlobeViewTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::motion::setReduceMotionOverride(false); }

    void TearDown() override {
        view.reset();
        binding.reset();
        model.reset();
        platform::motion::setReduceMotionOverride(std::nullopt);
    }

    // Shows the view over these places, all pinned.
    void open(std::vector<sitemere::Place> places) {
        ASSERT_TRUE(dir.isValid());
        auto defaults = std::make_shared<wayvista::SuiteDefaults>(
            platform::defaults::Suite(dir.filePath(QStringLiteral("defaults.json"))));
        model =
            std::make_unique<wayvista::AppModel>(defaults, wayvista::StartupCatalogs::of(sitemere::PlaceCatalog(
                                                               places, QStringLiteral("1"), QStringLiteral("today"))));
        binding = std::make_unique<wayvista::GlobeBinding>(*model);
        globe().setSpinAllowed(false);
        globe().setSeasonalEnabled(false);
        view.reset(wayvista::makeGlobeView(*model, globe()));
        view->resize(800, 600);
        view->show();
        QElapsedTimer waited;
        waited.start();
        while (view->sceneView()->size() != QSize(800, 600) && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(view->sceneView()->size(), QSize(800, 600));
        // Only the test moves time from here on.
        globe().stopTimer();
        globe().setClock([this] { return clock; });
        globe().setPlaces(std::move(places), model->log(), std::nullopt, false);
    }

    wayvista::GlobeController& globe() { return binding->globe(); }
    QWidget* input() { return view->sceneView(); }

    // Puts the camera there at once and lays the pins out.
    void lookAt(double latitude, double longitude, double distance) {
        globe().jumpTo({latitude, longitude, distance});
        clock += 1.0 / 60;
        globe().tick();
    }

    // Shows the season of noon (UTC) on `day`, and waits until its scene is
    // prepared. The test's clock stands still meanwhile.
    wayvista::SeasonScene* showSeasonOf(QDate day) {
        globe().setSeasonClock(
            [day] { return sitemere::Date::fromDateTime(QDateTime(day, QTime(12, 0), QTimeZone::utc())); });
        globe().setSeasonalEnabled(true);
        const auto& seasonal = globe().scene().seasonal();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                globe().tick();
                return seasonal.scene() && !seasonal.preparing() && !globe().scene().loading();
            },
            20000));
        return seasonal.scene();
    }

    // Where the first cluster is on screen.
    QPointF firstCluster() {
        const auto through = globe().viewport();
        EXPECT_TRUE(through && !globe().clusters().empty());
        if (!through || globe().clusters().empty())
            return {};
        const auto point =
            through->visible(globe().clusters().front().direction, wayvista::GlobeController::pickMargin);
        EXPECT_TRUE(point);
        return point.value_or(QPointF());
    }

    // A mouse event at a view point; `ms` is its timestamp.
    void mouse(QEvent::Type type, QPointF at, quint64 ms) {
        const bool up = type == QEvent::MouseButtonRelease;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, input()->mapToGlobal(at), button, up ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        event.setTimestamp(ms);
        QApplication::sendEvent(input(), &event);
    }

    void click(QPointF at, quint64 ms = 1000) {
        mouse(QEvent::MouseButtonPress, at, ms);
        mouse(QEvent::MouseButtonRelease, at, ms + 50);
    }

    QTemporaryDir dir;
    double clock = 100;
    std::unique_ptr<wayvista::AppModel> model;
    std::unique_ptr<wayvista::GlobeBinding> binding;
    std::unique_ptr<wayvista::GlobeView> view;
};

} // namespace globeviewtest
