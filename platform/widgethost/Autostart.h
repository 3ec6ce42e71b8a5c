// Starting the widget host when the person logs in, through an XDG autostart entry they switch on or off.
#pragma once

#include <QString>

namespace platform::widgethost {

// "$XDG_CONFIG_HOME/autostart/<desktop id>.desktop".
QString autostartFilePath(const QString& desktopID);
bool autostartEnabled(const QString& desktopID);
// Writes or removes the entry; false when that failed.
bool setAutostartEnabled(const QString& desktopID, const QString& program, const QString& name, bool enabled);

} // namespace platform::widgethost
