/*
 * Asks stat about the store path, then about each path made from it by adding a suffix, and
 * reports the first that is not a regular file. Both ways of opening a store file run it before
 * the engine gets the path.
 */
#include "platform/store/StoreFileKinds.h"

#include "platform/defaults/RegularFile.h"
#include "platform/store/StoreFileCheck.h"

#include <QFile>

#include <sys/stat.h>

namespace platform::store {

namespace {

// What lies at `path` when it is there and not a regular file (links
// followed, as the engine follows them); empty otherwise.
QString otherKind(const QString& path) {
    struct stat status {};
    // A failed stat gives an empty string too, which lets a store not yet made through.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    return defaults::kindOfFile(status.st_mode);
}

} // namespace

Status checkStoreFileKinds(const QString& path) {
    if (const QString kind = otherKind(path); !kind.isEmpty())
        return StoreError{StoreError::Kind::notAStore,
                          QStringLiteral("The record store %1 is not a regular file but %2. It was left unchanged.")
                              .arg(shown(path), kind)};
    // For /a/b these are /a/b-wal, /a/b-shm and /a/b-journal.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString beside = path + QLatin1String(suffix);
        // The store itself passed, so the kind is unreadable, not notAStore.
        if (const QString kind = otherKind(beside); !kind.isEmpty())
            return StoreError{StoreError::Kind::unreadable,
                              QStringLiteral("The record store %1 cannot be opened: the file %2 beside it is not a "
                                             "regular file but %3. Both were left unchanged.")
                                  .arg(shown(path), shown(beside), kind)};
    }
    return success();
}

} // namespace platform::store
