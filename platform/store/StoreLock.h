// Keeps a store file to one process at a time: an exclusive lock on a file beside it.
#pragma once

#include <QString>

namespace platform::store {

// An exclusive lock on "<store>.lock", beside the store in its own folder,
// taken without waiting and held until this object goes. The kernel lets it
// go when the process ends in any way, a crash included, so a lock never
// outlives its holder. It rests on nothing outside the store's folder, so no
// runtime folder or socket that someone else may get to first can make two
// processes hold it.
class StoreLock {
  public:
    enum class Outcome {
        held,          // this object holds it
        heldElsewhere, // another process holds it
        unavailable,   // no lock can be had: the file cannot be made or
                       // opened, is not a plain file of this user's, or the
                       // file system does not lock
    };

    explicit StoreLock(const QString& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock when nobody holds it; held already, it stays held. The
    // store's folder is made first when it is missing, as the store makes it.
    Outcome acquire();
    bool isHeld() const { return m_descriptor >= 0; }
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    int m_descriptor = -1;
};

} // namespace platform::store
