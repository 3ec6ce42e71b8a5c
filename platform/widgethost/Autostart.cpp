#include "platform/widgethost/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::widgethost {

namespace {

// A desktop-entry Exec value: the program path quoted, with the characters
// the format reserves escaped, so a path with spaces starts the right file.
QString quotedProgram(const QString& program) {
    QString escaped = program;
    for (const char* reserved : {"\\", "\"", "`", "$"})
        escaped.replace(QLatin1String(reserved), QStringLiteral("\\") + QLatin1String(reserved));
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString autostartFilePath(const QString& desktopID) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + desktopID + QStringLiteral(".desktop"));
}

bool autostartEnabled(const QString& desktopID) {
    return QFileInfo::exists(autostartFilePath(desktopID));
}

bool setAutostartEnabled(const QString& desktopID, const QString& program, const QString& name, bool enabled) {
    const QString path = autostartFilePath(desktopID);
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                         "NoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
                              .arg(name, quotedProgram(program));
    file.write(entry.toUtf8());
    return file.commit();
}

} // namespace platform::widgethost
