#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace placesdata {

// The folder that holds the built-in data files.
inline constexpr char bundleName[] = "Sitemere_PlacesData.bundle";

// The folders searched for the bundle, in order: the installed share folder
// (beside the program's prefix, then the configured prefix), the folder of the
// code that holds this library, the program's own folder, and the build tree.
QStringList candidateFolders();

// The bundle in the first candidate that has one, or nothing.
std::optional<QString> findBundle(const QStringList& candidates);

// Like findBundle, but a missing bundle stops the process: the program cannot
// start without its catalogs.
QString requireBundle(const QStringList& candidates);

// The bundle of this process: found on first use (safely against concurrent
// first use) and kept for the life of the process.
QString bundlePath();

// Points the loaders at another bundle folder; nothing goes back to the
// process's own bundle. For tests only.
void setBundlePathForTesting(std::optional<QString> path);

} // namespace placesdata
