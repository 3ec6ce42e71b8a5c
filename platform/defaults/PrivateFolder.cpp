#include "platform/defaults/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

namespace {

bool isFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

Q_LOGGING_CATEGORY(folderLog, "platform.defaults")

const char* reason(FolderRefusal refusal) {
    switch (refusal) {
    case FolderRefusal::cannotCreate:
        return "it cannot be made";
    case FolderRefusal::notAFolder:
        return "something else than a folder is in its place";
    case FolderRefusal::otherOwner:
        return "another user owns it";
    case FolderRefusal::openToOthers:
        return "other users may use it";
    }
    return "";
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

base::Result<QString, FolderRefusal> privateFolderAt(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Made here, it is this user's and closed to others (the umask can only
    // take bits away). A folder already there is checked as it stands, and
    // lstat sees a link itself, never what it points to.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return FolderRefusal::cannotCreate;
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0)
        return FolderRefusal::cannotCreate;
    if (!S_ISDIR(status.st_mode))
        return FolderRefusal::notAFolder;
    if (status.st_uid != ::geteuid())
        return FolderRefusal::otherOwner;
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return FolderRefusal::openToOthers;
    return path;
}

std::optional<QString> privateRuntimeFolder(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        const auto session = privateFolderAt(runtime);
        if (session)
            return *session;
        // "su" keeps the runtime folder of the user it was called from.
        qCWarning(folderLog) << "not using the runtime folder" << runtime << ":" << reason(session.error());
    }
    const QString fallback =
        QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2").arg(name).arg(qulonglong(::geteuid())));
    const auto own = privateFolderAt(fallback);
    if (own)
        return *own;
    qCWarning(folderLog) << "no private folder for" << name << "at" << fallback << ":" << reason(own.error());
    return std::nullopt;
}

} // namespace platform::defaults
