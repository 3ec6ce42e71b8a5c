// Keeps a store file to one process at a time: an exclusive lock on a file beside it.
#pragma once

#include "platform/defaults/FileLock.h"

#include <QString>

namespace platform::store {

// The lock on "<store>.lock", beside the store in its own folder. It rests
// on nothing outside the store's folder, so no runtime folder or socket
// that someone else may get to first can make two processes hold it.
class StoreLock {
  public:
    using Outcome = defaults::FileLock::Outcome;

    explicit StoreLock(const QString& storePath);

    // Takes the lock when nobody holds it; held already, it stays held. The
    // store's folder is made first when it is missing, as the store makes it.
    Outcome acquire();
    bool isHeld() const { return m_lock.isHeld(); }
    const QString& path() const { return m_lock.path(); }

  private:
    defaults::FileLock m_lock;
};

} // namespace platform::store
