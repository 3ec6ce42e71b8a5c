/*
 * Moves a folder's files into another folder, or sets one file aside under a new name, by renames
 * that refuse to replace an existing entry. Both operations look for the file to move and for busy
 * files before they change anything. When the target folder already exists, entries move one by
 * one and the key file goes last. A move that stops halfway therefore leaves the key file in the
 * source, and a later call carries on with what is still there.
 */
#include "platform/defaults/FolderMove.h"

#include "platform/defaults/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {

namespace {

// Looks with lstat, so a link whose target is gone still counts as present. A path that cannot be
// looked at for whatever reason counts as absent.
bool present(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// rename(2) that never replaces what `to` names; false with errno set.
bool renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: look first, then rename.
    if (present(to)) {
        // A successful lstat does not set errno, so it is set here for the message that failure()
        // builds.
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

// Reads errno, so it must still be the one the failed rename left.
QString failure(const QString& from, const QString& to) {
    return QStringLiteral("cannot move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

FolderMove moveFolderFiles(const QString& from, const QString& to, const QString& keyFile,
                           const QStringList& busyFiles) {
    const QDir source(from);
    const QDir target(to);
    if (!present(source.filePath(keyFile)))
        return {FolderMove::Outcome::nothingToMove, {}};
    if (present(target.filePath(keyFile)))
        return {FolderMove::Outcome::alreadyThere,
                QStringLiteral("%1 holds its own %2; the one in %3 is left as it is").arg(to, keyFile, from)};
    for (const QString& busy : busyFiles) {
        if (present(source.filePath(busy)))
            return {FolderMove::Outcome::busy,
                    QStringLiteral("%1 lies in %2 (the files are open, or were not closed)").arg(busy, from)};
    }

    if (!present(to)) {
        // A rename does not make missing parent folders. If this one cannot be made, the rename
        // below fails and is reported.
        makePrivateFolder(QFileInfo(to).absolutePath());
        // Between two file systems the rename fails (EXDEV) and the outcome is failed; there is no
        // copying to fall back on.
        if (!renameWithoutReplacing(from, to))
            return {FolderMove::Outcome::failed, failure(from, to)};
        return {FolderMove::Outcome::moved, QStringLiteral("moved %1 to %2").arg(from, to)};
    }

    QStringList kept;
    // System adds sockets, pipes and broken links, which the listing would otherwise pass over and
    // which would then keep the old folder from being removed.
    const QStringList entries = source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (name == keyFile)
            continue;
        if (present(target.filePath(name))) {
            kept << name;
            continue;
        }
        if (!renameWithoutReplacing(source.filePath(name), target.filePath(name)))
            return {FolderMove::Outcome::failed, failure(source.filePath(name), target.filePath(name))};
    }
    if (!renameWithoutReplacing(source.filePath(keyFile), target.filePath(keyFile)))
        return {FolderMove::Outcome::failed, failure(source.filePath(keyFile), target.filePath(keyFile))};
    // Empty now unless something was kept; rmdir leaves a folder that is not.
    ::rmdir(QFile::encodeName(from).constData());
    QString detail = QStringLiteral("moved the files of %1 into %2").arg(from, to);
    // Entries left behind do not make the move a failure: the outcome is still moved, and the
    // detail names them.
    if (!kept.isEmpty())
        detail +=
            QStringLiteral("; %1 already there, so the old ones stay in %2").arg(kept.join(QStringLiteral(", ")), from);
    return {FolderMove::Outcome::moved, detail};
}

FolderMove setFileAside(const QString& folder, const QString& file, const QString& asideName,
                        const QStringList& busyFiles) {
    const QDir place(folder);
    if (!present(place.filePath(file)))
        return {FolderMove::Outcome::nothingToMove, {}};
    for (const QString& busy : busyFiles) {
        if (present(place.filePath(busy)))
            return {FolderMove::Outcome::busy,
                    QStringLiteral("%1 lies in %2 (the files are open, or were not closed)").arg(busy, folder)};
    }
    // An entry already called asideName gives failed with the text for EEXIST, not alreadyThere.
    if (!renameWithoutReplacing(place.filePath(file), place.filePath(asideName)))
        return {FolderMove::Outcome::failed, failure(place.filePath(file), place.filePath(asideName))};
    return {FolderMove::Outcome::moved, QStringLiteral("set %1 aside as %2").arg(place.filePath(file), asideName)};
}

} // namespace platform::defaults
