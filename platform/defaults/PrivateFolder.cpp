#include "platform/defaults/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

namespace {

bool isFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool makePrivateFolder(const QString& path) {
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // From the top down, so that each folder made is made private at once.
    for (qsizetype end = folder.indexOf(QLatin1Char('/'), 1);; end = folder.indexOf(QLatin1Char('/'), end + 1)) {
        const QByteArray part = QFile::encodeName(end < 0 ? folder : folder.left(end));
        // An error on a folder that is there (EEXIST, or EACCES and EROFS
        // above it) is no error.
        if (::mkdir(part.constData(), 0700) != 0 && !isFolder(part))
            return false;
        if (end < 0)
            return true;
    }
}

bool keepOwnFolderPrivate(const QString& path) {
    // Looked at and changed through one descriptor, so that what is changed
    // is what was looked at; a link is the user's own doing and not followed.
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat status {};
    const bool tightened = ::fstat(folder, &status) == 0 && status.st_uid == ::geteuid() &&
                           (status.st_mode & 077) != 0 && ::fchmod(folder, status.st_mode & 07700) == 0;
    ::close(folder);
    return tightened;
}

} // namespace platform::defaults
