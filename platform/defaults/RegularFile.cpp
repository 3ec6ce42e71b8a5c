#include "platform/defaults/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

QString kindOfFile(mode_t mode) {
    if (S_ISREG(mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("an unknown kind of file");
}

QString OpenedFile::problem() const {
    if (!otherKind.isEmpty())
        return QStringLiteral("it is not a regular file but %1").arg(otherKind);
    return QString::fromLocal8Bit(std::strerror(error));
}

OpenedFile openRegularFile(const QString& path, int flags, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    OpenedFile opened;
    // Without waiting: a named pipe opened for reading waits for a writer,
    // and for writing it fails at once (ENXIO) when there is no reader.
    const int descriptor = ::open(name.constData(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    struct stat status {};
    if (descriptor < 0) {
        opened.error = errno;
        if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            opened.otherKind = kindOfFile(status.st_mode);
        return opened;
    }
    if (::fstat(descriptor, &status) != 0) {
        opened.error = errno;
        ::close(descriptor);
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.otherKind = kindOfFile(status.st_mode);
        ::close(descriptor);
        return opened;
    }
    // Reads and writes of a regular file never wait anyway; the flag goes
    // so that nothing else sees it.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if ((flags & O_TRUNC) && ::ftruncate(descriptor, 0) != 0) {
        opened.error = errno;
        ::close(descriptor);
        return opened;
    }
    opened.descriptor = descriptor;
    return opened;
}

} // namespace platform::defaults
