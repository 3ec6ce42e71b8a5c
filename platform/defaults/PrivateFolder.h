// Folders that only their owner may enter: where a person's records and settings are kept, and where
// sockets and locks go that must not be found or faked by anyone else.
#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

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

// Why a folder may not hold this user's sockets.
enum class FolderRefusal {
    cannotCreate, // missing, and it could not be made
    notAFolder,   // a file, a symbolic link or anything else in its place
    otherOwner,   // another user owns it
    openToOthers, // its group or other users may enter, list or write it
};

// `path` as a folder of this user's alone: made with mode 0700 when it is
// missing; one already there must be a real folder, not a link to one, that
// this (effective) user owns and nobody else may use at all. Nothing found in
// the way is changed or removed.
base::Result<QString, FolderRefusal> privateFolderAt(const QString& path);

// Where this user's sockets go: the session's runtime folder when it is set
// and private, otherwise "<temp folder>/<name>-<uid>", made private for them.
// None when neither qualifies: then there is no place that is safe from other
// users, and nothing should listen.
std::optional<QString> privateRuntimeFolder(const QString& name);

} // namespace platform::defaults
