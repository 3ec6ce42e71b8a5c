#pragma once
// Starts the built program and times it to its first frame: the program runs
// with WAYVISTA_EXIT_AFTER_FIRST_FRAME, prints "first frame" once that frame
// is swapped, and quits.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLatin1String>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace benchsupport {

// The system's environment with the program's folders in `home`, asking the
// program to quit after its first frame.
inline QProcessEnvironment firstFrameEnvironment(const QDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYVISTA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QLatin1String(variable), home.filePath(QLatin1String(variable)));
    return environment;
}

// The peak resident memory so far of a running process, in MiB; none once
// it is gone.
inline std::optional<double> peakResidentMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return std::nullopt;
}

// Milliseconds from starting `program` to its "first frame" line; none when
// it quit or took 30 s without one. `peakMiB`, when given, gets the peak
// resident memory up to that frame (none when the program was gone first).
inline std::optional<double> millisecondsToFirstFrame(const QString& program, const QProcessEnvironment& environment,
                                                      std::optional<double>* peakMiB = nullptr) {
    QProcess running;
    running.setProcessEnvironment(environment);
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    running.start(program, {});
    QByteArray said;
    while (!said.contains("first frame") && clock.elapsed() < 30000 && running.state() != QProcess::NotRunning) {
        running.waitForReadyRead(30000 - int(clock.elapsed()));
        said += running.readAllStandardOutput();
    }
    said += running.readAllStandardOutput();
    const double milliseconds = double(clock.nsecsElapsed()) * 1e-6;
    if (peakMiB)
        *peakMiB = peakResidentMiB(running.processId());
    running.waitForFinished(30000);
    return said.contains("first frame") ? std::optional(milliseconds) : std::nullopt;
}

} // namespace benchsupport
