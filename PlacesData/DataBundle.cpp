/*
 * Works out where the data folder of this process is and remembers the answer. A test override is
 * looked at first; without one, the candidate folders are listed and the first that holds the
 * bundle wins. The result is kept in a function static, so a bundle installed later is not noticed
 * until the next start, while an override takes effect at once and can be lifted again.
 */
#include "PlacesData/DataBundle.h"

#include "base/GuardedOptional.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

namespace placesdata {

namespace {

// Set: the bundle of this process is replaced, by a folder or by none.
base::GuardedOptional<std::optional<QString>> bundleOverride;

// An unreadable link gives an empty string, and the candidates built from it are then left out.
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
    // A program in "/usr/bin" gives "/usr/share/wayvista" once the ".." is folded away.
    if (!programFolder.isEmpty())
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/wayvista"));
    folders << QStringLiteral(PLACESDATA_INSTALL_SHARE);
    const QString codeFolder = libraryFolder();
    if (!codeFolder.isEmpty())
        folders << codeFolder;
    if (!programFolder.isEmpty())
        folders << programFolder;
#ifdef PLACESDATA_BUILD_TREE_SHARE
    folders << QStringLiteral(PLACESDATA_BUILD_TREE_SHARE);
#endif
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findBundle(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        const QFileInfo bundle(QDir(folder).filePath(QLatin1String(bundleName)));
        // A plain file of that name does not count, and the search goes on.
        if (bundle.isDir())
            return bundle.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QString> bundlePath() {
    // The outer optional says whether an override is set, the inner one which folder it names, if
    // any.
    if (auto replaced = bundleOverride.value())
        return *replaced;
    // A failed search is kept too, so the warning appears at most once.
    static const std::optional<QString> found = [] {
        const QStringList candidates = candidateFolders();
        const auto bundle = findBundle(candidates);
        if (!bundle)
            qWarning("%s (looked in %s)", missingBundleMessage, qPrintable(candidates.join(QStringLiteral(", "))));
        return bundle;
    }();
    return found;
}

void setBundlePathForTesting(std::optional<QString> path) {
    if (path)
        bundleOverride.set(std::move(path));
    else
        bundleOverride.reset();
}

void setNoBundleForTesting() {
    bundleOverride.set(std::nullopt);
}

} // namespace placesdata
