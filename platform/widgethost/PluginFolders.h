// Where the widget host looks for plug-ins: only beside its own program, never the working folder or the environment.
#pragma once

#include "platform/widgethost/WidgetPlugin.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPluginLoader;

namespace platform::widgethost {

// "<program folder>/widgets" (the build tree) and the installed plug-in
// folder reached from the program's folder: "../lib/wayvista/widgets", or
// "../lib/<triplet>/wayvista/widgets" in a Debian install.
QStringList pluginFolders(const QString& programFolder);

struct LoadedPlugin {
    QString path;
    WidgetPlugin* plugin = nullptr; // owned by the loader's instance
    std::shared_ptr<QPluginLoader> loader;
};

// Loads every plug-in in the folders that offers the widget interface; what
// fails to load is logged and skipped.
std::vector<LoadedPlugin> loadPlugins(const QStringList& folders);

} // namespace platform::widgethost
