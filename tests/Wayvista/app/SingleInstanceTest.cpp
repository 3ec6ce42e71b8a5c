// One program per record store: a second start hands over to the first, and
// windows fit the screen they open on.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/app/Application.h"
#include "platform/instance/SingleInstance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

using apptest::AppTest;
using apptest::settle;
using platform::instance::SingleInstance;
using wayvista::MainWindow;

namespace {

// A later start's hand-off, run on a thread of its own (it blocks on its
// socket) while this one serves the first program's event loop.
SingleInstance::HandOff handOffFromAnotherStart(const QString& socket, const QStringList& arguments) {
    SingleInstance::HandOff handOff = SingleInstance::HandOff::noneRunning;
    std::unique_ptr<QThread> second(
        QThread::create([&] { handOff = SingleInstance(socket).handOffToRunningInstance(arguments); }));
    second->start();
    QElapsedTimer clock;
    clock.start();
    while (!second->isFinished() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second->wait();
    settle();
    return handOff;
}

} // namespace

TEST_F(AppTest, ASecondStartBringsTheFirstWindowForwardAndShowsWhatItsOptionsAsk) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    SingleInstance first(socket);
    ASSERT_TRUE(first.listen());
    auto window = openWindow(storeReport);
    wayvista::answerLaterStarts(first, *model, globe(), *window);

    window->showMinimized();
    EXPECT_EQ(handOffFromAnotherStart(socket, {}), SingleInstance::HandOff::taken);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    const QString shot = QDir(runtime.path()).filePath(QStringLiteral("shot.png"));
    struct Case {
        QStringList arguments;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {{"--show", "settings"}, [&] { return model->sheet() == wayvista::AppSheet::settings(); }},
        {{"-platform", "xcb", "--cruises", "--list"}, [&] { return model->cruisesShown() && model->showList(); }},
        {{"--select", "z2"}, [&] { return model->selectedPlaceID() == QStringLiteral("z2"); }},
        // Options that do not read, and those that only a first start may
        // use, change nothing.
        {{"--show", "nowhere"}, [&] { return model->selectedPlaceID() == QStringLiteral("z2"); }},
        {{"--screenshot", shot, "--screenshot-delay", "0"}, [&] { return !QFileInfo::exists(shot); }},
    };
    for (const Case& start : cases) {
        SCOPED_TRACE(start.arguments.join(' ').toStdString());
        model->setSheet(std::nullopt);
        settle();
        EXPECT_EQ(handOffFromAnotherStart(socket, start.arguments), SingleInstance::HandOff::taken);
        QTest::qWait(50);
        settle();
        EXPECT_TRUE(start.shown());
        EXPECT_TRUE(window->isVisible());
    }
}

TEST(SingleInstance, ASocketLeftByACrashIsClearedAndNobodyAnswersForIt) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("stale.socket"));
    // A program that crashed leaves its socket's file with nobody behind it.
    ASSERT_TRUE(QFile(socket).open(QIODevice::WriteOnly));

    SingleInstance next(socket);
    EXPECT_EQ(next.claim(), SingleInstance::HandOff::noneRunning);
    EXPECT_TRUE(next.listen());
}

TEST(SingleInstance, SocketsAreKeptApartPerStoreFolder) {
    EXPECT_EQ(wayvista::socketPathForStore("/home/a/.local/share/group"),
              wayvista::socketPathForStore("/home/a/.local/share/group/"));
    EXPECT_NE(wayvista::socketPathForStore("/home/a/.local/share/group"),
              wayvista::socketPathForStore("/home/b/.local/share/group"));
}

TEST(MainWindowFit, TheFirstAndMinimumSizesFitTheScreen) {
    struct Case {
        QSize available;
        QSize size;
        QSize minimumContent;
    };
    const Case cases[] = {
        // A large screen keeps the designed sizes.
        {{2560, 1400}, {1440, 900}, {980, 640}},
        // 1920 x 1200 at scale factor 2, with a 32-pixel panel.
        {{960, 568}, {944, 504}, {850, 454}},
    };
    for (const Case& fitCase : cases) {
        const MainWindow::Fit fit = MainWindow::fitTo(fitCase.available);
        EXPECT_EQ(fit.size, fitCase.size) << fitCase.available.width();
        EXPECT_EQ(fit.minimumContent, fitCase.minimumContent) << fitCase.available.width();
        EXPECT_LE(fit.size.width(), fitCase.available.width());
        EXPECT_LE(fit.size.height(), fitCase.available.height());
    }
}

TEST(SingleInstance, TheRealProgramStartedTwiceLeavesOneRunning) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), QDir(home.path()).filePath(QString::fromLatin1(name)));
    const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(WAYVISTA_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first program is ready once its socket exists.
    QElapsedTimer clock;
    clock.start();
    while (QDir(runtime).entryList({QStringLiteral("wayvista-*.socket")}, QDir::System).isEmpty() &&
           clock.elapsed() < 30000 && first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // Options that show something go to the first program; a picture the
    // second start cannot take is an error, not a silent success.
    const QString picture = QDir(home.path()).filePath(QStringLiteral("second.png"));
    const std::pair<QStringList, int> starts[] = {
        {{QStringLiteral("--show"), QStringLiteral("settings")}, 0},
        {{QStringLiteral("--screenshot"), picture}, 1},
    };
    for (const auto& [arguments, exitCode] : starts) {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(WAYVISTA_PROGRAM), arguments);
        EXPECT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), exitCode) << second.readAllStandardError().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
    }
    EXPECT_FALSE(QFileInfo::exists(picture));

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}
