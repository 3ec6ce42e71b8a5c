// What the command line asks of one start, as the window shows it: for that run only, never saved.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/app/Application.h"
#include "Wayvista/app/SeasonOptions.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/Selection.h"

#include <QDir>
#include <QFile>

#include <cmath>

using apptest::AppTest;
using apptest::settle;

namespace {

class StartOptionsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        window = openWindow(storeReport);
    }

    void TearDown() override {
        window.reset();
        AppTest::TearDown();
    }

    // The settings as a later start finds them: what this run is still
    // writing lands first.
    QByteArray savedSettings() {
        auto later = makeModel(wayvista::StartupCatalogs::of(apptest::smallCatalog()));
        QFile file(QDir(home()).filePath(QStringLiteral("defaults.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<wayvista::MainWindow> window;
};

} // namespace

TEST_F(StartOptionsTest, WhatOptionsShowLastsForTheRunAndNothingOfItIsSaved) {
    // The person chose the day look, and spin off, in an earlier run.
    model->setLook(wayvista::GlobeLook::day);
    model->setSpin(false);
    const QByteArray before = savedSettings();
    ASSERT_FALSE(before.isEmpty());

    const QStringList starts[] = {
        {"--look", "night"},
        {"--show", "settings"},
        {"--distance", "3"},
        {"--look-at", "10,20"},
        {"--cruises", "--list"},
        {"--select", "z1"},
        {"--season", "halloween", "--season-date", "2026-10-31"},
        {"--look", "night", "--select", "z2", "--show", "badges"},
    };
    for (const QStringList& arguments : starts) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QString error;
        const auto options =
            wayvista::LaunchOptions::parse(QStringList{QStringLiteral("Wayvista")} + arguments, &error);
        ASSERT_TRUE(options) << error.toStdString();
        wayvista::seasonOptions::apply(options->season, globe());
        wayvista::showWhatOptionsAsk(*options, *model, globe(), *window);
        settle();
        if (options->look) {
            EXPECT_EQ(model->look(), wayvista::GlobeLook::night);
        }
        EXPECT_EQ(savedSettings(), before);
        model->setSheet(std::nullopt);
        settle();
    }

    // A change the person makes in the window is saved as before.
    model->setLook(wayvista::GlobeLook::night);
    settle();
    EXPECT_NE(savedSettings(), before);
}

TEST_F(StartOptionsTest, APlaceToSelectTurnsTheBoundGlobeToItAtTheUsualDistance) {
    // The window's globe looks far away; a globe bound to nothing stands by
    // to show that the turn comes through the selection alone.
    globe().jumpTo({-30, 150, 4});
    wayvista::GlobeController unbound;
    const wayvista::GlobeController::Camera untouched = unbound.camera();

    QString error;
    const auto options = wayvista::LaunchOptions::parse(
        {QStringLiteral("Wayvista"), QStringLiteral("--select"), QStringLiteral("z2")}, &error);
    ASSERT_TRUE(options) << error.toStdString();
    wayvista::showWhatOptionsAsk(*options, *model, unbound, *window);
    settle();

    EXPECT_EQ(model->selection().selectedPlaceID(), QStringLiteral("z2"));
    ASSERT_TRUE(globe().selected());
    EXPECT_EQ(globe().selected()->id, QStringLiteral("z2"));
    const wayvista::GlobeController::Camera headed = globe().flight() ? globe().flight()->to : globe().camera();
    EXPECT_DOUBLE_EQ(headed.latitude, 40);
    // A flight's longitude is taken within half a turn of where it starts.
    EXPECT_NEAR(std::remainder(headed.longitude + 75, 360), 0, 1e-9);
    EXPECT_DOUBLE_EQ(headed.distance, wayvista::GlobeBinding::placeDistance);
    EXPECT_EQ(unbound.camera(), untouched);
    EXPECT_FALSE(unbound.flight());
}
