#include "platform/instance/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::instance {

namespace {

Q_LOGGING_CATEGORY(folderLog, "platform.instance")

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

} // namespace platform::instance
