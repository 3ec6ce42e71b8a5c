// The one main() of every test executable. The platform plug-in must be chosen
// before any QGuiApplication exists, or test discovery fails on a machine
// without a display.
#include <gtest/gtest.h>

#include <QLocale>
#include <QtGlobal>

#ifdef WAYVISTA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text that is formatted or compared in tests must not depend on the machine.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
