/*
 * Keeps one autostart entry per desktop id as a file, and holds no state besides it: an entry is
 * enabled when its file exists. A caller first gets the command to start from autostartCommand,
 * then passes it to setAutostartEnabled or keepAutostartCurrent. Both build the Exec line through
 * the same helper, which is why an up-to-date entry can be recognised by comparing text.
 */
#include "platform/widgethost/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace platform::widgethost {

namespace {

// The most an autostart entry may hold; a larger file is not one of ours and
// is left alone.
constexpr qint64 maximumEntryBytes = 64 * 1024;

// A desktop-entry Exec value: the program path quoted, with the characters
// the format reserves escaped, so a path with spaces starts the right file.
QString quotedProgram(const QString& program) {
    QString escaped = program;
    // The backslash has to come first: after the others, it would double the backslashes they had
    // just added. A quote in the path becomes \" in one pass.
    for (const char* reserved : {"\\", "\"", "`", "$"})
        escaped.replace(QLatin1String(reserved), QStringLiteral("\\") + QLatin1String(reserved));
    // A single percent sign starts a field code in an Exec value, so a literal one is doubled.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString execLine(const QString& command) {
    return QStringLiteral("Exec=") + quotedProgram(command);
}

// "<root>/current/bin/<program>" for "<root>/versions/<version>/bin/<program>"
// when "<root>/current" is a link that holds the program; none otherwise.
std::optional<QString> throughCurrent(const QString& executablePath) {
    const QFileInfo program(executablePath);
    // The folder climbs one level with each cdUp, so the tests must stay in this order. For
    // "/opt/w/versions/1.2/bin/host" it is "bin", then "1.2", then "versions", and ends at
    // "/opt/w", which gives "/opt/w/current/bin/host".
    QDir folder = program.absoluteDir();
    if (folder.dirName() != QLatin1String("bin") || !folder.cdUp())
        return std::nullopt;
    const QString version = folder.dirName();
    if (version.isEmpty() || version.startsWith(QLatin1Char('.')) || !folder.cdUp() ||
        folder.dirName() != QLatin1String("versions") || !folder.cdUp())
        return std::nullopt;
    const QString current = folder.filePath(QStringLiteral("current"));
    const QString viaCurrent = QDir(current).filePath(QStringLiteral("bin/") + program.fileName());
    if (!QFileInfo(current).isSymLink() || !QFileInfo(viaCurrent).isExecutable())
        return std::nullopt;
    return viaCurrent;
}

} // namespace

QString autostartFilePath(const QString& desktopID) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + desktopID + QStringLiteral(".desktop"));
}

bool autostartEnabled(const QString& desktopID) {
    return QFileInfo::exists(autostartFilePath(desktopID));
}

QString autostartCommand(const QString& executablePath) {
    if (const auto viaCurrent = throughCurrent(executablePath))
        return *viaCurrent;
    const QString name = QFileInfo(executablePath).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    // Canonical paths resolve links, so a link on $PATH to this program counts as the same
    // program, while another program of the same name does not.
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == QFileInfo(executablePath).canonicalFilePath())
        return name;
    return executablePath;
}

bool setAutostartEnabled(const QString& desktopID, const QString& command, const QString& name, bool enabled) {
    const QString path = autostartFilePath(desktopID);
    // Switching off an entry that is not there counts as success.
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Both values go in with one arg call, which replaces the markers in a single pass; a "%1" or
    // "%%" inside the name or the command is therefore left as it is.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n%2\n"
                                         "NoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
                              .arg(name, execLine(command));
    file.write(entry.toUtf8());
    return file.commit();
}

bool keepAutostartCurrent(const QString& desktopID, const QString& command) {
    const QString path = autostartFilePath(desktopID);
    QFile file(path);
    // A missing entry also ends here, so this never switches autostart on.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > maximumEntryBytes)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(file.read(maximumEntryBytes)).split(QLatin1Char('\n'));
    file.close();

    // The Exec key of the main group; other groups (actions) keep theirs.
    const QString mainGroupName = QStringLiteral("[Desktop Entry]");
    qsizetype mainGroup = -1;
    qsizetype exec = -1;
    QString group;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        if (line.startsWith(QLatin1Char('['))) {
            group = line.trimmed();
            if (group == mainGroupName && mainGroup < 0)
                mainGroup = index;
        } else if (group == mainGroupName && exec < 0 && line.startsWith(QLatin1String("Exec="))) {
            exec = index;
        }
    }
    // Not a desktop entry: nothing of ours to keep up.
    if (mainGroup < 0)
        return true;
    const QString wanted = execLine(command);
    if (exec >= 0 && lines.at(exec) == wanted)
        return true;
    // A group without an Exec key gets one right below its header, which keeps it out of any later
    // group: with the header at index 0, the line goes in at 1.
    if (exec >= 0)
        lines[exec] = wanted;
    else
        lines.insert(mainGroup + 1, wanted);
    QSaveFile rewritten(path);
    if (!rewritten.open(QIODevice::WriteOnly))
        return false;
    // Splitting kept empty lines, including the one after a final newline, so joining restores the
    // same line breaks.
    rewritten.write(lines.join(QLatin1Char('\n')).toUtf8());
    return rewritten.commit();
}

} // namespace platform::widgethost
