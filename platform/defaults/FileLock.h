// Keeps something to one process at a time: an exclusive lock on a file of this user's own.
#pragma once

#include <QString>

namespace platform::defaults {

// An exclusive lock on a file, taken without waiting and held until this
// object goes. The kernel lets it go when the process ends in any way, a
// crash included, so a lock never outlives its holder. Only a plain file
// of this user's is locked: a link, a folder, a pipe or another user's
// file planted where the lock goes is never opened through or taken.
class FileLock {
  public:
    enum class Outcome {
        held,          // this object holds it
        heldElsewhere, // another process holds it
        unavailable,   // no lock can be had: the file cannot be made or
                       // opened, is not a plain file of this user's, or the
                       // file system does not lock
    };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock when nobody holds it; held already, it stays held.
    Outcome acquire();
    void release();
    bool isHeld() const { return m_descriptor >= 0; }
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    int m_descriptor = -1;
};

} // namespace platform::defaults
