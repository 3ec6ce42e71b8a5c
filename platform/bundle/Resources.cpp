#include "platform/bundle/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace platform::bundle {

namespace {

QMutex foldersMutex;
std::optional<QStringList>& overrideSlot() {
    static std::optional<QStringList> slot;
    return slot;
}

} // namespace

QStringList resourceFolders() {
    {
        QMutexLocker lock(&foldersMutex);
        if (overrideSlot())
            return *overrideSlot();
    }
    QStringList folders{QStringLiteral(WAYVISTA_INSTALL_SHARE)};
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
    QMutexLocker lock(&foldersMutex);
    overrideSlot() = folders;
}

std::optional<QString> resourcePath(const QString& name, const QString& extension) {
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    for (const QString& folder : resourceFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.exists())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace platform::bundle
