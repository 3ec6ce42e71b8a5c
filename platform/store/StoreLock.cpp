#include "platform/store/StoreLock.h"

#include "platform/defaults/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::store {

StoreLock::StoreLock(const QString& storePath) : m_path(storePath + QStringLiteral(".lock")) {}

StoreLock::~StoreLock() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

StoreLock::Outcome StoreLock::acquire() {
    if (isHeld())
        return Outcome::held;
    // A folder that cannot be made shows as a file that cannot be opened.
    defaults::makePrivateFolder(QFileInfo(m_path).absolutePath());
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

} // namespace platform::store
