// Starting the widget host when the person logs in, through an XDG autostart entry they switch on or off.
#pragma once

#include <QString>

namespace platform::widgethost {

// The desktop id of the host's launcher and autostart entries.
inline const QString hostDesktopID = QStringLiteral("app.wayvista.WidgetHost");

// "$XDG_CONFIG_HOME/autostart/<desktop id>.desktop".
QString autostartFilePath(const QString& desktopID);
bool autostartEnabled(const QString& desktopID);
// What an entry starts for the program at `executablePath`: in a per-user
// install ("<root>/versions/<version>/bin/<program>" beside the link
// "<root>/current") the program through "current", so that the version in
// use starts after an update; the bare command name when it is the program
// that $PATH finds (a system install); else the path itself.
QString autostartCommand(const QString& executablePath);
// Writes or removes the entry; false when that failed.
bool setAutostartEnabled(const QString& desktopID, const QString& command, const QString& name, bool enabled);
// An entry that starts anything but `command` (one version's own path, or
// another copy of the program) is made to start `command`; the rest of it
// stays as it was. No entry is left alone. False when a rewrite failed.
bool keepAutostartCurrent(const QString& desktopID, const QString& command);

} // namespace platform::widgethost
