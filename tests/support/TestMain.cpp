// The one main() of every test executable. The platform plug-in must be chosen
// before any QGuiApplication exists, or test discovery fails on a machine
// without a display.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#ifdef WAYVISTA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL library unloads the software driver when its display closes, and
    // what the driver keeps for the whole process then reads to the leak
    // checker as lost somewhere unnamed. Held loaded, it stays reachable.
    for (const char* driver :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE))
            break;
#endif
            // The in-memory platform's screen is 800 x 600 unless told otherwise;
            // windows are tested on an ordinary desktop screen instead, or on the
            // screen a suite asks for.
#ifndef WAYVISTA_TEST_SCREEN_WIDTH
#define WAYVISTA_TEST_SCREEN_WIDTH 1920
#define WAYVISTA_TEST_SCREEN_HEIGHT 1200
#endif
    QTemporaryFile screenConfiguration;
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen == "offscreen") {
        QByteArray platform = "offscreen";
        if (screenConfiguration.open()) {
            screenConfiguration.write(R"({"screens": [{"name": "test", "width": )" +
                                      QByteArray::number(WAYVISTA_TEST_SCREEN_WIDTH) + R"(, "height": )" +
                                      QByteArray::number(WAYVISTA_TEST_SCREEN_HEIGHT) +
                                      R"(, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
            screenConfiguration.flush();
            platform += ":configfile=" + screenConfiguration.fileName().toLocal8Bit();
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
#ifdef WAYVISTA_TEST_SCALE_FACTOR
    // A suite about high-density screens sees the test screen scaled, as a
    // desktop set to that scale shows it.
    qputenv("QT_SCALE_FACTOR", WAYVISTA_TEST_SCALE_FACTOR);
#endif
    // Text that is formatted or compared in tests must not depend on the machine.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    // Renders and scans a test left running must end while the application
    // they draw with still exists.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
