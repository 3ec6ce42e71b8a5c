// One program per record store: a second start hands over to the first, and
// windows fit the screen they open on.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/app/SingleInstance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

using apptest::AppTest;
using apptest::settle;
using wayvista::MainWindow;
using wayvista::SingleInstance;

TEST_F(AppTest, ASecondStartBringsTheFirstWindowToTheFront) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
    SingleInstance first(socket);
    ASSERT_TRUE(first.listen());
    auto window = openWindow(storeReport);
    window->showMinimized();
    QObject::connect(&first, &SingleInstance::activationRequested, window.get(),
                     [&window] { window->bringToFront(); });
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&activations] { ++activations; });

    // The second start blocks on its socket, so it runs on a thread of its own
    // while this one serves the first program's event loop.
    bool handedOff = false;
    std::unique_ptr<QThread> second(QThread::create([&] { handedOff = SingleInstance(socket).handOffToRunningInstance(); }));
    second->start();
    QElapsedTimer clock;
    clock.start();
    while (!second->isFinished() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second->wait();

    EXPECT_TRUE(handedOff);
    EXPECT_EQ(activations, 1);
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

TEST(SingleInstance, ASocketLeftByACrashIsClearedAndNobodyAnswersForIt) {
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("stale.socket"));
    // A program that crashed leaves its socket's file with nobody behind it.
    ASSERT_TRUE(QFile(socket).open(QIODevice::WriteOnly));

    SingleInstance next(socket);
    EXPECT_FALSE(next.handOffToRunningInstance());
    EXPECT_TRUE(next.listen());
}

TEST(SingleInstance, SocketsAreKeptApartPerStoreFolder) {
    EXPECT_EQ(SingleInstance::socketPathFor("/home/a/.local/share/group"),
              SingleInstance::socketPathFor("/home/a/.local/share/group/"));
    EXPECT_NE(SingleInstance::socketPathFor("/home/a/.local/share/group"),
              SingleInstance::socketPathFor("/home/b/.local/share/group"));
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

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(WAYVISTA_PROGRAM), {});
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}
