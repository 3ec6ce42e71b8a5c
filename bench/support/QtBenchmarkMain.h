// A benchmark main() that holds the Qt application object on its stack.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace benchsupport {

// Runs the benchmarks with an `Application` (QGuiApplication or QApplication)
// that lives exactly as long as they do. Held in a static it would be torn
// down after the statics it relies on, which crashes the program at exit.
// On `platform` (offscreen by default; benchmarks that draw with OpenGL pass
// "xcb") unless the environment names one.
template <typename Application>
int runWithApplication(int argc, char** argv, const char* platform = "offscreen") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform);
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
