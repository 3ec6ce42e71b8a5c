/*
 * Names the two folders where plug-ins may lie and loads the widget plug-ins found in them. The
 * result follows the order of the folders and, within each, the order of file names. Every plug-in
 * is returned with its loader and has been told its folder by then.
 */
#include "platform/widgethost/PluginFolders.h"

#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace platform::widgethost {

namespace {

Q_LOGGING_CATEGORY(pluginLog, "widgethost.plugins")

} // namespace

QStringList pluginFolders(const QString& programFolder) {
    const QDir program(programFolder);
    return {QDir::cleanPath(program.filePath(QStringLiteral("widgets"))),
            QDir::cleanPath(program.filePath(QStringLiteral(WAYVISTA_INSTALLED_PLUGINS_FROM_PROGRAM)))};
}

std::vector<LoadedPlugin> loadPlugins(const QStringList& folders) {
    std::vector<LoadedPlugin> loaded;
    for (const QString& folderPath : folders) {
        const QDir folder(folderPath);
        // A relative path would depend on the working folder, so it is skipped.
        if (!folder.isAbsolute() || !folder.exists())
            continue;
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            auto loader = std::make_shared<QPluginLoader>(file.absoluteFilePath());
            QObject* instance = loader->instance();
            // The cast passes null through, so the one test below covers both a library that
            // failed to load and one without the widget interface.
            auto* plugin = qobject_cast<WidgetPlugin*>(instance);
            if (!plugin) {
                qCWarning(pluginLog) << "not a widget plug-in:" << file.absoluteFilePath() << loader->errorString();
                continue;
            }
            plugin->setPluginFolder(folder.absolutePath());
            loaded.push_back({file.absoluteFilePath(), plugin, loader});
        }
    }
    return loaded;
}

} // namespace platform::widgethost
