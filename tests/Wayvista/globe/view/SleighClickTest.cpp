#include "GlobeViewFixture.h"

#include <QTimeZone>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/ChristmasScene.h"

using globeviewtest::GlobeViewTest;
using globeviewtest::place;

namespace {

// The sleigh's centre on screen, once it is shown in front of the globe.
std::optional<QPointF> sleighOnScreen(wayvista::GlobeController& globe) {
    const auto target = globe.scene().seasonal().tapTarget();
    if (!target)
        return std::nullopt;
    return globe.project(target->centre);
}

} // namespace

TEST_F(GlobeViewTest, ClickingTheSleighOnScreenStartsItsRoll) {
    open({place("z1", 40, -75)});
    globe().setSeasonClock(
        [] { return sitemere::Date::fromDateTime(QDateTime(QDate(2025, 12, 20), QTime(12, 0), QTimeZone::utc())); });
    globe().setSeasonalEnabled(true);
    lookAt(20, 0, 4.4);

    // The scene is built once the view's first frame is on screen, and the
    // view prepares it before showing it.
    QElapsedTimer waited;
    waited.start();
    while (!globe().scene().seasonal().scene() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        globe().tick();
    }
    auto* scene = dynamic_cast<wayvista::ChristmasScene*>(globe().scene().seasonal().scene());
    ASSERT_TRUE(scene) << "the Christmas season shows its scene";
    waited.restart();
    while (globe().scene().seasonal().preparing() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(globe().scene().seasonal().preparing());

    // A quarter of the way round the team passes low in front of the globe.
    clock += 34.0 / 4;
    globe().tick();
    const auto at = sleighOnScreen(globe());
    ASSERT_TRUE(at);
    ASSERT_TRUE(QRectF(0, 0, 800, 600).contains(*at));
    EXPECT_FALSE(scene->sleigh()->rollStart);

    click(*at);
    ASSERT_TRUE(scene->sleigh()->rollStart);
    EXPECT_TRUE(model->toast());
    EXPECT_EQ(globe().scene().seasonal().taps(), 1);

    clock += 0.225;
    globe().tick();
    EXPECT_NEAR(scene->roll()->eulerAngles().z(), 2 * std::numbers::pi * 0.125, 1e-3);
    clock += 0.7;
    globe().tick();
    EXPECT_FALSE(scene->sleigh()->rollStart);
}
