// One program per record store: a second start hands over to the first, and
// windows fit the screen they open on.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/app/Application.h"
#include "Wayvista/app/StoreOwnership.h"
#include "Wayvista/globe/GlobeController.h"
#include "platform/instance/SingleInstance.h"
#include "tests/support/InstancePeer.h"
#include "tests/support/ProgramHome.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A first start with its window open, listening for later starts and
// answering them as the program does.
class LaterStartTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(runtime.isValid());
        socket = QDir(runtime.path()).filePath(QStringLiteral("test.socket"));
        first.emplace(socket);
        ASSERT_TRUE(first->listen());
        window = openWindow(storeReport);
        wayvista::answerLaterStarts(*first, *model, globe(), *window);
    }

    void TearDown() override {
        window.reset();
        first.reset();
        AppTest::TearDown();
    }

    QTemporaryDir runtime;
    QString socket;
    std::optional<SingleInstance> first;
    std::unique_ptr<MainWindow> window;
};

TEST_F(LaterStartTest, ASecondStartBringsTheFirstWindowForwardAndShowsWhatItsOptionsAsk) {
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
        QSignalSpy handled(&*first, &SingleInstance::activationRequested);
        EXPECT_EQ(handOffFromAnotherStart(socket, start.arguments), SingleInstance::HandOff::taken);
        ASSERT_TRUE(handled.count() == 1 || handled.wait(5000));
        settle();
        EXPECT_TRUE(QTest::qWaitFor(start.shown, 5000));
        EXPECT_TRUE(window->isVisible());
    }
}

// A place handed over turns the globe to it, as the search does; a cruise
// handed over shows the cruises, with their header.
TEST_F(LaterStartTest, ASecondStartsSelectionIsShownOnTheGlobeAndInTheHeader) {
    const sitemere::Cruise cruise = saveInsidePassage();
    ASSERT_FALSE(cruise.id.isNull());
    auto* title = window->findChild<QLabel*>(QStringLiteral("globeTitle"));
    ASSERT_TRUE(title);

    const auto headedFor = [&](double latitude, double longitude) {
        const auto at = globe().flight() ? globe().flight()->to : globe().camera();
        return std::abs(at.latitude - latitude) < 0.5 && std::abs(at.longitude - longitude) < 0.5;
    };
    // From the cruises, the place is shown among the places.
    model->setCruisesShown(true);
    EXPECT_EQ(handOffFromAnotherStart(socket, {"--select", "z1"}), SingleInstance::HandOff::taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->selectedPlaceID() == QStringLiteral("z1"); }));
    EXPECT_TRUE(headedFor(40, -75));
    EXPECT_FALSE(model->cruisesShown());

    EXPECT_EQ(handOffFromAnotherStart(socket, {"--select-cruise", "Inside Passage"}), SingleInstance::HandOff::taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->selectedCruiseID() == cruise.id; }));
    EXPECT_TRUE(model->cruisesShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->text() == QStringLiteral("Cruises"); }));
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
    const QProcessEnvironment environment = testsupport::programEnvironment(home.path());
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));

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
    // A place id that the catalog lacks is said by the later start itself.
    struct Start {
        QStringList arguments;
        int exitCode;
        QString said;
    };
    const Start starts[] = {
        {{QStringLiteral("--show"), QStringLiteral("settings")}, 0, {}},
        {{QStringLiteral("--screenshot"), picture}, 1, {}},
        {{QStringLiteral("--select"), QStringLiteral("nosuch"), QStringLiteral("--select-cruise"),
          QStringLiteral("No Such Cruise")},
         0,
         QStringLiteral("no place with the id \"nosuch\"")},
    };
    for (const Start& start : starts) {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(WAYVISTA_PROGRAM), start.arguments);
        EXPECT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(second.readAllStandardError());
        EXPECT_EQ(second.exitCode(), start.exitCode) << err.toStdString();
        EXPECT_TRUE(err.contains(start.said)) << err.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
    }
    EXPECT_FALSE(QFileInfo::exists(picture));
    // The cruises are in the running program's store alone: it says there
    // that the cruise does not exist (the hand-off's answer is only yes or
    // no), and so it does for the place.
    QString said;
    clock.restart();
    while (!(said.contains(QStringLiteral("no place with the id \"nosuch\"")) &&
             said.contains(QStringLiteral("no cruise named \"No Such Cruise\""))) &&
           clock.elapsed() < 10000) {
        first.waitForReadyRead(100);
        said += QString::fromUtf8(first.readAllStandardError());
    }
    EXPECT_TRUE(said.contains(QStringLiteral("no place with the id \"nosuch\""))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("no cruise named \"No Such Cruise\""))) << said.toStdString();

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

// With no session runtime folder, another local user made "runtime-<user>" in
// the temp folder first and listens where the program's socket would then
// have gone, under a name that follows from the home folder. The program
// starts all the same, tells them nothing, and still hands a later start's
// options to the first.
TEST(SingleInstance, AnotherUsersSocketInTheTempFolderNeitherStopsTheProgramNorLearnsItsOptions) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody);
    QTemporaryDir home;
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0711), 0);
    const QString temp = QDir(home.path()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
    const QString squatted = QDir(temp).filePath(QStringLiteral("runtime-") + testsupport::thisUserName());
    ASSERT_TRUE(QDir().mkpath(squatted));
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    QProcessEnvironment environment = testsupport::programEnvironment(home.path(), testsupport::RuntimeFolder::none);
    environment.insert(QStringLiteral("TMPDIR"), temp);
    const QString storeFolder = QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME/Wayvista"));
    const QByteArray digest = QCryptographicHash::hash(storeFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString guessed =
        QDir(temp).filePath(QStringLiteral("wayvista-%1.socket").arg(QLatin1String(digest.left(16))));
    testsupport::InstancePeer stranger(QStringLiteral(INSTANCE_PEER), QStringLiteral("nobody"),
                                       {QStringLiteral("capture"), guessed});
    ASSERT_TRUE(stranger.linesBefore("listening"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(WAYVISTA_PROGRAM), {QStringLiteral("--select"), QStringLiteral("secret-place")});
    ASSERT_TRUE(first.waitForStarted());
    // The program is up once its own socket shows, in a folder of its user's.
    const QDir own(QDir(temp).filePath(QStringLiteral("wayvista-%1").arg(::geteuid())));
    QElapsedTimer clock;
    clock.start();
    while (own.entryList({QStringLiteral("wayvista-*.socket")}, QDir::System).isEmpty() && clock.elapsed() < 30000 &&
           first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // The stranger prints what it is told in order: all of it before this mark.
    QLocalSocket mark;
    mark.connectToServer(guessed);
    ASSERT_TRUE(mark.waitForConnected(5000));
    mark.write("mark\n");
    mark.waitForBytesWritten(5000);
    EXPECT_EQ(stranger.linesBefore("got mark"), QList<QByteArray>{});

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(WAYVISTA_PROGRAM), {QStringLiteral("--show"), QStringLiteral("settings")});
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

// With no session runtime folder, another local user made this user's
// "wayvista-<uid>" in the temp folder first (a folder of theirs, or a link),
// so there is no private place for the socket and neither start is guarded
// by it. The store's own lock still keeps the second start off the records:
// it says why and leaves them to the first.
TEST(SingleInstance, AnotherUsersRuntimeFolderInTheTempFolderStillLeavesOneCopyOnTheStore) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody);
    const struct {
        const char* what;
        bool link;
    } squats[] = {{"a folder of theirs", false}, {"a link", true}};
    for (const auto& squat : squats) {
        SCOPED_TRACE(squat.what);
        QTemporaryDir home;
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0711), 0);
        const QString temp = QDir(home.path()).filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temp));
        ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
        const QString theirs = QDir(temp).filePath(QStringLiteral("theirs"));
        ASSERT_TRUE(QDir().mkpath(theirs));
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const QString squatted = QDir(temp).filePath(QStringLiteral("wayvista-%1").arg(::geteuid()));
        if (squat.link)
            ASSERT_TRUE(QFile::link(theirs, squatted));
        else
            ASSERT_TRUE(QDir().rename(theirs, squatted));

        QProcessEnvironment environment =
            testsupport::programEnvironment(home.path(), testsupport::RuntimeFolder::none);
        environment.insert(QStringLiteral("TMPDIR"), temp);
        const QString store = QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME/Wayvista/Wayvista.store"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(WAYVISTA_PROGRAM), {});
        ASSERT_TRUE(first.waitForStarted());
        // The first has its store open once the store's log shows beside it.
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(store + QStringLiteral("-wal")) && clock.elapsed() < 30000 &&
               first.state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(WAYVISTA_PROGRAM), {QStringLiteral("--show"), QStringLiteral("settings")});
        ASSERT_TRUE(second.waitForStarted());
        // It says so on stderr, then in a message that waits for the person.
        QByteArray said;
        clock.restart();
        while (!said.contains("already running with these records") && clock.elapsed() < 20000 &&
               (second.state() == QProcess::Running || second.bytesAvailable() > 0)) {
            second.waitForReadyRead(200);
            said += second.readAllStandardError();
        }
        EXPECT_TRUE(said.contains("already running with these records")) << said.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);

        for (QProcess* copy : {&second, &first}) {
            copy->terminate();
            if (!copy->waitForFinished(10000)) {
                copy->kill();
                copy->waitForFinished();
            }
        }
    }
}

// A second copy that meets the first's lock on the store gets none, and the
// person is told why in a message.
TEST(SingleInstance, ASecondCopyOnTheStoreGetsNoLockAndThePersonIsToldWhy) {
    QTemporaryDir home;
    const QString store = QDir(home.path()).filePath(QStringLiteral("Wayvista/Wayvista.store"));
    const auto first = wayvista::lockStoreForThisCopy(store);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHeld());
    EXPECT_FALSE(wayvista::lockStoreForThisCopy(store));

    QString told;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&told, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        told = box->objectName() + QLatin1Char(':') + box->text();
        answer.stop();
        box->accept();
    });
    answer.start();
    wayvista::sayAlreadyRunningWithTheseRecords(QFileInfo(store).absolutePath());
    EXPECT_EQ(told, QStringLiteral("alreadyRunning:Wayvista is already running with these records."));
}
