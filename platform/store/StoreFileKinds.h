// Refusing a store whose file, or an engine's file beside it, is not a regular file.
#pragma once

#include "platform/store/Result.h"

#include <QString>

namespace platform::store {

// Looks at the store at `path` and the engine's files beside it (its
// write-ahead log, shared-memory index and rollback journal) without opening
// them. Something else than a regular file at any of them (a folder, a named
// pipe, a socket, a device) gives an error naming it, and is left as it is:
// the engine would wait on a named pipe for good, and write into a device.
// Nothing there is no error.
Status checkStoreFileKinds(const QString& path);

} // namespace platform::store
