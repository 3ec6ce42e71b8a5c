// Folders that only their owner may enter: where a person's records and settings are kept.
#pragma once

#include <QString>

namespace platform::defaults {

// Makes the folder `path` and each missing folder above it, every one made
// open to its owner alone (0700, as the XDG base-directory rules ask).
// Folders that exist keep their mode. True when `path` is a folder now.
bool makePrivateFolder(const QString& path);

// Takes every access of others away from the folder `path`, when it is a
// folder of this user's and not a link: for the program's own folder, which
// earlier versions made open to all. Anything else is left as it is. True
// when the folder's mode changed.
bool keepOwnFolderPrivate(const QString& path);

} // namespace platform::defaults
