/*
 * Checks how start options become seasonal scenery on the globe. The first two tests feed argument
 * lists to the parser and read back either the parsed values or the error text. The last one skips
 * parsing: it builds a season launch by hand, applies it to a globe and ticks that globe to see
 * what its scene then shows.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "Wayvista/app/Application.h"
#include "Wayvista/app/SeasonOptions.h"
#include "Wayvista/globe/GlobeController.h"
#include "platform/motion/ReduceMotion.h"

using sitemere::Season;
using sitemere::SeasonOverride;

TEST(SeasonOptions, TheCommandLineForcesASeasonAndSetsItsClock) {
    QString error;
    const auto options = wayvista::LaunchOptions::parse(
        {"Wayvista", "--season", "LunarNewYear", "--season-date", "2026-02-17T20:30"}, &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->season.season, SeasonOverride::force(Season::lunarNewYear));
    ASSERT_TRUE(options->season.date);
    // The date carries no zone, so it has to read as local time: 20:30 on this machine's clock,
    // wherever the test runs.
    EXPECT_EQ(options->season.date->toDateTime().toTimeZone(QTimeZone::systemTimeZone()).time(), QTime(20, 30));

    const auto off = wayvista::LaunchOptions::parse({"Wayvista", "--season", "off"}, &error);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->season.season, SeasonOverride::off());
    EXPECT_FALSE(off->season.date);

    const auto plain = wayvista::LaunchOptions::parse({"Wayvista"}, &error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->season, sitemere::SeasonLaunch{});

    for (const QStringList& bad : {QStringList{"Wayvista", "--season", "easter"}, QStringList{"Wayvista", "--season"},
                                   QStringList{"Wayvista", "--season-date", "24.12.2026"}}) {
        // Cleared each round, so that a message left by the previous case cannot pass for this
        // one's. The message must quote the last argument: the bad value, or the option itself
        // where its value is missing.
        error.clear();
        EXPECT_FALSE(wayvista::LaunchOptions::parse(bad, &error)) << bad.join(' ').toStdString();
        EXPECT_TRUE(error.contains(bad.last())) << error.toStdString();
    }
    EXPECT_TRUE(wayvista::LaunchOptions::usage().contains("--season <name>"));
}

TEST(SeasonOptions, TheCommandLineSetsTheCameraDistanceAndPicksTheLook) {
    QString error;
    const auto options = wayvista::LaunchOptions::parse({"Wayvista", "--distance", "1.3", "--look", "night"}, &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->distance, 1.3);
    EXPECT_EQ(options->look, QStringLiteral("night"));
    // Qt reads "nan" as a valid double, so a successful number conversion alone would not refuse
    // it.
    for (const QStringList& bad :
         {QStringList{"Wayvista", "--distance", "far"}, QStringList{"Wayvista", "--distance", "nan"},
          QStringList{"Wayvista", "--look", "dusk"}}) {
        error.clear();
        EXPECT_FALSE(wayvista::LaunchOptions::parse(bad, &error)) << bad.join(' ').toStdString();
        EXPECT_TRUE(error.contains(bad.last())) << error.toStdString();
    }
}

TEST(SeasonOptions, AForcedSeasonIsShownWhateverTheDate) {
    platform::motion::setReduceMotionOverride(false);
    double clock = 100;
    wayvista::GlobeController globe([&clock] { return clock; });
    const sitemere::Date march = sitemere::Date::fromUnixSeconds(1'773'835'200); // 2026-03-18, no season
    // A fixed day keeps the first check independent of when the test runs.
    globe.setSeasonClock([march] { return march; });
    globe.tick();
    EXPECT_FALSE(globe.scene().seasonal().plan());

    sitemere::SeasonLaunch launch;
    launch.season = SeasonOverride::force(Season::christmas);
    // Eighty days back from 2026-03-18 is 2025-12-28.
    launch.date = march.addingSeconds(-86400 * 80);
    wayvista::seasonOptions::apply(launch, globe);
    EXPECT_NEAR(globe.seasonDate().secondsSince(*launch.date), 0, 5);
    // The globe holds this variable by reference, so the next tick sees 100.1.
    clock += 0.1;
    globe.tick();
    ASSERT_TRUE(globe.scene().seasonal().plan());
    EXPECT_EQ(globe.scene().seasonal().plan()->season, Season::christmas);
    EXPECT_TRUE(globe.scene().seasonal().scene());
    platform::motion::setReduceMotionOverride(std::nullopt);
}
