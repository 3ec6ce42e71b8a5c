// Runs the real widget host program headless in a temporary home, as the checks start it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace widgethosttest {

struct HostRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// The host with `arguments`, its XDG folders inside `home` and no display;
// an exit code of -1 when it did not finish within 30 s.
inline HostRun runHost(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), QDir(home).filePath(QString::fromLatin1(name)));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WIDGET_HOST_PROGRAM), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace widgethosttest
