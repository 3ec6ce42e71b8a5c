// Decides which of one user's starts of a program goes on: the one that holds a lock file, until it ends.
#pragma once

#include <QString>

namespace platform::instance {

// An exclusive lock on a file, taken without waiting and held until this
// object goes. The kernel lets it go when the program ends in any way, a
// crash included, so a lock never outlives its holder.
class StartLock {
  public:
    enum class Outcome {
        held,          // this object holds it
        heldElsewhere, // another start holds it
        failed,        // the file cannot be opened or locked
    };

    explicit StartLock(QString path);
    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    // Takes the lock when nobody holds it; held already, it stays held.
    Outcome acquire();
    void release();
    bool isHeld() const { return m_descriptor >= 0; }
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    int m_descriptor = -1;
};

} // namespace platform::instance
