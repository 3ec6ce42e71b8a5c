// Moving a folder's files to another folder by renaming alone, so that they are either moved or left where they were.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::defaults {

struct FolderMove {
    enum class Outcome {
        nothingToMove, // `from` holds no key file
        moved,         // the key file (and what was beside it) is in `to` now
        alreadyThere,  // `to` has its own key file; `from` is left untouched
        busy,          // a busy file lies beside the key file; nothing moved
        failed,        // a rename failed; the key file is still in `from`
    };
    Outcome outcome = Outcome::nothingToMove;
    // What happened, for the log.
    QString detail;
};

// Moves the files of the folder `from` into the folder `to`, by rename(2)
// only: never a copy and a delete, and never over a file of the same name.
// When `to` does not exist the folder itself is renamed, all in one step.
// Otherwise each entry is renamed on its own, `keyFile` last, so that the key
// file is moved only once everything beside it has been; an entry whose name
// `to` already holds stays in `from`. Nothing moves while any of `busyFiles`
// lies in `from` (a program has the files open, or did not close them).
FolderMove moveFolderFiles(const QString& from, const QString& to, const QString& keyFile,
                           const QStringList& busyFiles);

// Renames `file` in `folder` to `asideName` beside it, never over a file of
// that name; nothing is renamed while any of `busyFiles` lies in `folder`.
// `moved` when it was set aside, `nothingToMove` when there was no `file`.
FolderMove setFileAside(const QString& folder, const QString& file, const QString& asideName,
                        const QStringList& busyFiles);

} // namespace platform::defaults
