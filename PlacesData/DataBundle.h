// Finds the folder of the built-in data files (places, ports, regions).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace placesdata {

// The folder that holds the built-in data files.
inline constexpr char bundleName[] = "Sitemere_PlacesData.bundle";

// The message of the loaders' error when no candidate holds the bundle.
inline constexpr char missingBundleMessage[] = "unable to find bundle named Sitemere_PlacesData";

// The folders searched for the bundle, in order: the installed share folder
// (beside the program's prefix, then the configured prefix), the folder of the
// code that holds this library, the program's own folder, and, in test and
// debug builds only, the build tree.
QStringList candidateFolders();

// The bundle in the first candidate that has one, or nothing.
std::optional<QString> findBundle(const QStringList& candidates);

// The bundle of this process, or nothing when it has none: found on first use
// (safely against concurrent first use) and kept for the life of the process.
// Without a bundle every loader fails and the program runs with empty
// catalogs.
std::optional<QString> bundlePath();

// Points the loaders at another bundle folder; nothing goes back to the
// process's own bundle. For tests only.
void setBundlePathForTesting(std::optional<QString> path);
// Makes the loaders find no bundle at all. For tests only.
void setNoBundleForTesting();

} // namespace placesdata
