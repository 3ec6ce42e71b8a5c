#include "PlacesData/DataBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QtGlobal>

#include <dlfcn.h>

namespace placesdata {

namespace {

QMutex overrideMutex;
std::optional<QString> bundleOverride;

QString executableFolder() {
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    const QString target = executable.symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

// The file that holds this function's code: the program itself when the
// library is linked statically, the shared object otherwise.
QString libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

QStringList candidateFolders() {
    QStringList folders;
    const QString programFolder = executableFolder();
    if (!programFolder.isEmpty())
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/wayvista"));
    folders << QStringLiteral(PLACESDATA_INSTALL_SHARE);
    const QString codeFolder = libraryFolder();
    if (!codeFolder.isEmpty())
        folders << codeFolder;
    if (!programFolder.isEmpty())
        folders << programFolder;
    folders << QStringLiteral(PLACESDATA_BUILD_TREE_SHARE);
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findBundle(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        const QFileInfo bundle(QDir(folder).filePath(QLatin1String(bundleName)));
        if (bundle.isDir())
            return bundle.absoluteFilePath();
    }
    return std::nullopt;
}

QString requireBundle(const QStringList& candidates) {
    if (const auto bundle = findBundle(candidates))
        return *bundle;
    qFatal("unable to find bundle named Sitemere_PlacesData");
}

QString bundlePath() {
    {
        QMutexLocker lock(&overrideMutex);
        if (bundleOverride)
            return *bundleOverride;
    }
    static const QString found = requireBundle(candidateFolders());
    return found;
}

void setBundlePathForTesting(std::optional<QString> path) {
    QMutexLocker lock(&overrideMutex);
    bundleOverride = std::move(path);
}

} // namespace placesdata
