#pragma once
// Puts a new store file in place whole: built under a temporary name, then
// moved to its own name only if no other file took that name meanwhile.
#include "platform/store/Result.h"

#include <QString>

#include <functional>

namespace platform::store {

// Calls `build` with a temporary path beside `path`, then moves the finished
// file to `path`. When a file appeared at `path` meanwhile (another process
// made the store first), that file stays and the new one is thrown away; this
// is not an error. A failed build leaves nothing behind, and its error names
// the store at `path`, never the temporary file.
Status makeNewStoreFile(const QString& path, const std::function<Status(const QString& building)>& build);

// Deletes the temporary files of new stores beside `path` whose builders were
// killed before they finished. Files of a builder that still runs are kept.
void removeAbandonedNewStores(const QString& path);

} // namespace platform::store
