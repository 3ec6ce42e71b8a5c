/*
 * Takes a non-blocking flock on a file opened on demand. The open descriptor stands for the lock,
 * so acquiring, releasing and destroying all turn on that one field.
 */
#include "platform/instance/StartLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::instance {

StartLock::StartLock(QString path) : m_path(std::move(path)) {}

StartLock::~StartLock() {
    release();
}

StartLock::Outcome StartLock::acquire() {
    if (isHeld())
        return Outcome::held;
    // Close-on-exec: a program this one starts must not hold the lock on
    // after it ends.
    const int descriptor =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return Outcome::failed;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may overwrite errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(descriptor);
        return busy ? Outcome::heldElsewhere : Outcome::failed;
    }
    m_descriptor = descriptor;
    return Outcome::held;
}

// Closing the descriptor drops the lock while the file stays on disk; the -1 makes a repeated call
// do nothing.
void StartLock::release() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace platform::instance
