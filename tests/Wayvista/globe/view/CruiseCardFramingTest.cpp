// The selected cruise framed on the globe beside its floating card, in the real main window on a display.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeLabelPainter.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeSceneView.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/screens/cruises/CruiseCards.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "platform/motion/ReduceMotion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTest>

using apptest::settle;

namespace {

sitemere::CruisePort port(const char* id, double latitude, double longitude) {
    return {QString::fromUtf8(id),
            QString::fromUtf8(id),
            QStringLiteral("US"),
            QStringLiteral("Caribbean"),
            latitude,
            longitude};
}

// Round trips: one "Start · End" label each. A short one, framed close, and
// one that spans a continent, framed with the whole globe in view.
sitemere::Cruise roundTrip(const char* name, std::vector<sitemere::CruisePort> stops) {
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QString::fromUtf8(name);
    cruise.ship = QStringLiteral("Seabreeze");
    cruise.start = stops.front();
    cruise.calls.assign(stops.begin() + 1, stops.end());
    cruise.end = cruise.start;
    return cruise;
}

class CruiseCardFramingTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        // Flights jump, so the camera stands where the framing put it.
        platform::motion::setReduceMotionOverride(true);
        globe().setSeasonalEnabled(false);
        model->reload(context());
    }

    void TearDown() override {
        platform::motion::setReduceMotionOverride(std::nullopt);
        apptest::AppTest::TearDown();
    }

    // Waits until the globe's drawing surface has the globe area's size.
    static void waitForLayout(wayvista::GlobeView* view) {
        QElapsedTimer waited;
        waited.start();
        settle();
        while (view->sceneView()->size() != view->size() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(view->sceneView()->size(), view->size());
    }
};

} // namespace

TEST_F(CruiseCardFramingTest, TheCardCoversNeitherTheRouteNorItsStartEndLabel) {
    const sitemere::Cruise cruises[] = {
        roundTrip("Caribbean",
                  {port("Miami", 25.77, -80.19), port("Nassau", 25.08, -77.35), port("St Thomas", 18.34, -64.93),
                   port("San Juan", 18.47, -66.11), port("Cozumel", 20.51, -86.95)}),
        roundTrip("Around South America",
                  {port("Corinto", 12.48, -87.17), port("Rio", -22.9, -43.2), port("Recife", -8.05, -34.88),
                   port("Ilhabela", -23.78, -45.36), port("Puerto Madryn", -42.77, -65.04)}),
    };
    for (const sitemere::Cruise& cruise : cruises)
        ASSERT_TRUE(model->saveCruise(cruise, context()));
    model->selectCruise(std::nullopt, false);
    auto window = openWindow(storeReport);
    auto* screen = window->findChild<wayvista::GlobeScreen*>();
    ASSERT_TRUE(screen);
    auto* view = qobject_cast<wayvista::GlobeView*>(screen->globeArea());
    ASSERT_TRUE(view) << "the globe needs OpenGL 3.3 on this display";

    // Choosing a cruise opens its details beside the globe, which narrows the
    // globe just after the camera set off; closing them widens it again.
    const struct {
        const char* name;
        QSize window;
        bool cruisesShown;
        bool closeDetails;
    } cases[] = {{"details open", {1440, 900}, false, false},
                 {"details closed", {1440, 900}, false, true},
                 {"cruises shown", {1440, 900}, true, false},
                 {"smallest window", {980, 640}, false, false}};
    const QFontMetricsF labelFont(wayvista::GlobeLabelPainter::cruiseLabelFont());
    for (const sitemere::Cruise& cruise : cruises) {
        for (const auto& c : cases) {
            SCOPED_TRACE(cruise.name.toStdString() + ", " + c.name);
            model->selectCruise(std::nullopt, false);
            model->setShowDetail(false);
            model->setCruisesShown(c.cruisesShown);
            window->resize(c.window);
            waitForLayout(view);
            model->selectCruise(cruise, true);
            if (c.closeDetails)
                model->setShowDetail(false);
            waitForLayout(view);
            globe().tick();
            globe().prepareFrame();

            const QRect area = view->rect();
            const QRect card = screen->cruiseCard()->geometry();
            ASSERT_TRUE(screen->cruiseCard()->isVisible());
            // The card itself, its close button included, stays on the globe.
            EXPECT_TRUE(area.contains(card)) << card.right() << " / " << area.right();
            const auto through = globe().viewport();
            ASSERT_TRUE(through);

            // Every point of the route shows on the globe, clear of the card.
            int covered = 0;
            for (const sitemere::Vector3& unit : cruise.routePath(0.08)) {
                const auto at = through->visible(unit, 0);
                ASSERT_TRUE(at);
                EXPECT_TRUE(area.contains(at->toPoint())) << at->x() << ", " << at->y();
                covered += card.contains(at->toPoint()) ? 1 : 0;
            }
            EXPECT_EQ(covered, 0);
            // So does the label of the port it starts and ends at.
            const std::vector<wayvista::CruiseLabel>& labels = globe().cruiseLabels();
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels.front().text, "Start \u00B7 End");
            const QSizeF size(labelFont.horizontalAdvance(labels.front().text) + 14, labelFont.height() + 4);
            const QRectF label(labels.front().point - QPointF(size.width() / 2, size.height() / 2), size);
            EXPECT_TRUE(QRectF(area).contains(label));
            EXPECT_FALSE(QRectF(card).intersects(label)) << label.x() << ", " << label.y();
        }
    }
}

// A cruise chosen before the globe is on screen (the start's --select-cruise)
// is framed once the Earth shows, beside its card as when chosen later.
TEST_F(CruiseCardFramingTest, ACruiseChosenBeforeTheGlobeShowsIsFramedClearOfItsCard) {
    const sitemere::Cruise cruise =
        roundTrip("Inside Passage",
                  {port("Seattle", 47.6, -122.33), port("Tracy Arm", 57.8, -133.6), port("Juneau", 58.3, -134.42),
                   port("Skagway", 59.45, -135.32), port("Victoria", 48.43, -123.37)});
    ASSERT_TRUE(model->saveCruise(cruise, context()));
    model->setCruisesShown(true);
    model->selectCruise(cruise, true);
    auto window = openWindow(storeReport);
    auto* screen = window->findChild<wayvista::GlobeScreen*>();
    ASSERT_TRUE(screen);
    auto* view = qobject_cast<wayvista::GlobeView*>(screen->globeArea());
    ASSERT_TRUE(view) << "the globe needs OpenGL 3.3 on this display";
    waitForLayout(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe().scene().showsEarth(); }, 10000));
    settle();
    globe().tick();
    globe().prepareFrame();

    const QRect card = screen->cruiseCard()->geometry();
    ASSERT_TRUE(screen->cruiseCard()->isVisible());
    const auto through = globe().viewport();
    ASSERT_TRUE(through);
    for (const sitemere::Vector3& unit : cruise.routePath(0.08)) {
        const auto at = through->visible(unit, 0);
        ASSERT_TRUE(at);
        EXPECT_TRUE(view->rect().contains(at->toPoint())) << at->x() << ", " << at->y();
        EXPECT_FALSE(card.contains(at->toPoint())) << at->x() << ", " << at->y();
    }
}
