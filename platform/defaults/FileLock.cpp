#include "platform/defaults/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform::defaults {

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock() {
    release();
}

FileLock::Outcome FileLock::acquire() {
    if (isHeld())
        return Outcome::held;
    const QByteArray name = QFile::encodeName(m_path);
    // Never through a link, never waiting at a named pipe, and never left
    // open in a program this one starts, which would hold the lock on.
    const int common = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | common, S_IRUSR | S_IWUSR);
    // The lock needs no writing: in a folder or on a disk that cannot be
    // written, the file an earlier run made locks all the same.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS))
        descriptor = ::open(name.constData(), O_RDONLY | common);
    if (descriptor < 0)
        return Outcome::unavailable;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(descriptor);
        return Outcome::unavailable;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(descriptor);
        return busy ? Outcome::heldElsewhere : Outcome::unavailable;
    }
    m_descriptor = descriptor;
    return Outcome::held;
}

void FileLock::release() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace platform::defaults
