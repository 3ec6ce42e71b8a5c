/*
 * Resolves a resource name to a file by trying a list of folders in order, the first match
 * winning. The list is rebuilt on each call unless a test has set its own.
 */
#include "platform/bundle/Resources.h"

#include "base/GuardedOptional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::bundle {

namespace {

base::GuardedOptional<QStringList> foldersOverride;

} // namespace

QStringList resourceFolders() {
    // An override replaces the whole list, so the installed folders are not searched behind it.
    if (auto folders = foldersOverride.value())
        return *folders;
    QStringList folders{QStringLiteral(WAYVISTA_INSTALL_SHARE)};
    // The folders relative to the executable need an application object; without one they are left
    // out.
    if (QCoreApplication::instance()) {
        const QString executableFolder = QCoreApplication::applicationDirPath();
        folders << QDir(executableFolder).filePath(QStringLiteral("../share/wayvista")) << executableFolder
                << QDir(executableFolder).filePath(QStringLiteral("resources"));
    }
#ifdef WAYVISTA_BUILD_TREE_RESOURCES
    folders << QStringLiteral(WAYVISTA_BUILD_TREE_RESOURCES);
#endif
    return folders;
}

void setResourceFoldersForTesting(const QStringList& folders) {
    foldersOverride.set(folders);
}

std::optional<QString> resourcePath(const QString& name, const QString& extension) {
    // "icon" with "png" becomes "icon.png"; an empty extension adds no dot.
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    for (const QString& folder : resourceFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.exists())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace platform::bundle
