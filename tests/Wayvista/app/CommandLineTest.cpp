// The program's command line as a person meets it: help, version and mistakes
// answered on the terminal without a display or a window.
#include "tests/support/ProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with no display of any kind, or with `home` given, its files
// in that home and its window on the display the tests run on (else off
// screen).
ProgramRun runProgram(const QStringList& arguments, const QString& home = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (home.isEmpty()) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        environment = testsupport::programEnvironment(home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariableIsEmpty("DISPLAY")
                                                                  ? QStringLiteral("offscreen")
                                                                  : QStringLiteral("xcb"));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WAYVISTA_PROGRAM), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(CommandLine, VersionAndHelpPrintAndExitWithoutADisplay) {
    const ProgramRun version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Wayvista 1.0.0\n"));

    const ProgramRun help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: Wayvista"))) << help.out.toStdString();
    // A place id is shown as it is written.
    EXPECT_TRUE(help.out.contains(QStringLiteral("--select venue:fenway-park"))) << help.out.toStdString();
}

// Values the program cannot use as given are said on the terminal, and the
// start goes on: a size larger than the screen is held to it (asked for
// whole, it would take gigabytes), a distance to the globe's range, and a
// place or cruise that does not exist selects nothing.
TEST(CommandLine, WhatAStartCannotShowAsGivenIsSaidOnTheTerminal) {
    QTemporaryDir home;
    const QString shot = QDir(home.path()).filePath(QStringLiteral("shot.png"));
    const ProgramRun run =
        runProgram({"--resize-and-back", "99999x99999", "--distance", "10", "--distance", "-1", "--select", "nosuch",
                    "--select-cruise", "No Such Cruise", "--screenshot", shot, "--screenshot-delay", "1500"},
                   home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(shot));
    for (const char* said : {"--resize-and-back 99999x99999 is larger than the screen",
                             "--distance 10 is outside 1.08 to 6.5 Earth radii; the globe is shown from 6.5",
                             "--distance -1 is outside 1.08 to 6.5 Earth radii; the globe is shown from 1.08",
                             "there is no place with the id \"nosuch\"", "there is no cruise named \"No Such Cruise\""})
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(said))) << said << "\n" << run.err.toStdString();
}

TEST(CommandLine, AnUnknownOptionIsAnErrorWithTheUsage) {
    const ProgramRun run = runProgram({QStringLiteral("--frobnicate")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("unknown option \"--frobnicate\""))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: Wayvista")));
    EXPECT_TRUE(run.out.isEmpty());
}
