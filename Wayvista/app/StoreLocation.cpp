/*
 * Chooses the folder the record store is opened from, and moves records in from the folder used
 * before. Both store paths come from options that differ only in the group, so one data home
 * applies to both. A marker file beside the group's store links two runs: one run writes it, and
 * the next start looks for it before moving anything, sets the group's store aside and so frees
 * its name for the former one. The choice has to be made before the store is opened, because the
 * move gives way when files of an open store lie beside it.
 */
#include "Wayvista/app/StoreLocation.h"

#include "platform/defaults/FolderMove.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace wayvista {

namespace {

Q_LOGGING_CATEGORY(storeLocationLog, "wayvista.store")

// SQLite's files beside a store while it is open, or after a crash.
QStringList busyFiles() {
    // A store named places.db would give places.db-wal, places.db-shm and places.db-journal.
    const QString store = records::storeFileName;
    return {store + QStringLiteral("-wal"), store + QStringLiteral("-shm"), store + QStringLiteral("-journal")};
}

// The group's store goes aside when the person asked for the earlier records
// and they are still there to take its place.
void setAsideWhenAsked(const QString& folder, const QString& formerStore) {
    const QDir groupFolder(folder);
    const QString request = groupFolder.filePath(useEarlierRecordsFile);
    if (!QFileInfo::exists(request))
        return;
    // With no former store to move in, setting the group's store aside would leave no records to
    // open, so the request is dropped.
    if (!QFileInfo::exists(formerStore)) {
        QFile::remove(request);
        return;
    }
    // The time goes down to the second, so a store set aside at 14:07:09 ends in -140709 and does
    // not take the name of one set aside earlier.
    const QString aside = records::storeFileName + QStringLiteral(".set-aside-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const platform::defaults::FolderMove move =
        platform::defaults::setFileAside(folder, records::storeFileName, aside, busyFiles());
    using Outcome = platform::defaults::FolderMove::Outcome;
    // The request is removed only once the store's name is free; after any other outcome the
    // marker stays and the next start tries again.
    if (move.outcome == Outcome::moved || move.outcome == Outcome::nothingToMove) {
        qCInfo(storeLocationLog).noquote() << "for the earlier records:" << move.detail;
        QFile::remove(request);
    } else {
        qCWarning(storeLocationLog).noquote() << "the earlier records wait for a later start:" << move.detail;
    }
}

} // namespace

records::ContainerOptions storeOptionsMovingFormerRecords(const QString& group, const QString& formerFolder,
                                                          const QString& dataHome) {
    records::ContainerOptions options{group, dataHome, records::hasCloudKitEntitlement()};
    if (formerFolder.isEmpty() || formerFolder == group)
        return options;
    records::ContainerOptions former = options;
    former.appGroup = formerFolder;
    const auto path = records::storeFilePath(options);
    const auto formerPath = records::storeFilePath(former);
    if (!path || !formerPath)
        return options;

    // This has to come before the move: a store still under that name in the group's folder would
    // keep the former records out.
    setAsideWhenAsked(QFileInfo(*path).absolutePath(), *formerPath);
    // The store is moved only when it stands alone.
    const platform::defaults::FolderMove move = platform::defaults::moveFolderFiles(
        QFileInfo(*formerPath).absolutePath(), QFileInfo(*path).absolutePath(), records::storeFileName, busyFiles());
    using Outcome = platform::defaults::FolderMove::Outcome;
    switch (move.outcome) {
    case Outcome::nothingToMove:
        return options;
    case Outcome::moved:
        qCInfo(storeLocationLog).noquote() << "the records moved:" << move.detail;
        return options;
    case Outcome::alreadyThere:
        qCWarning(storeLocationLog).noquote() << "two record stores:" << move.detail;
        return options;
    case Outcome::busy:
    case Outcome::failed:
        qCWarning(storeLocationLog).noquote() << "the records stay where they are for now:" << move.detail;
        // These options name the former folder, so this run works on the records there and the
        // next start tries the move again.
        return former;
    }
    return options;
}

std::optional<EarlierRecords> earlierRecords(const QString& group, const QString& formerFolder,
                                             const QString& dataHome) {
    if (formerFolder.isEmpty() || formerFolder == group)
        return std::nullopt;
    const records::ContainerOptions options{group, dataHome, false};
    const records::ContainerOptions former{formerFolder, dataHome, false};
    const auto path = records::storeFilePath(options);
    const auto formerPath = records::storeFilePath(former);
    // Both stores must exist: a former store on its own needs no question, since the next start
    // moves it in.
    if (!path || !formerPath || !QFileInfo::exists(*path) || !QFileInfo::exists(*formerPath))
        return std::nullopt;
    return EarlierRecords{QFileInfo(*formerPath).absolutePath(),
                          QFileInfo::exists(QFileInfo(*path).absoluteDir().filePath(useEarlierRecordsFile))};
}

std::optional<QString> askToUseEarlierRecords(const QString& group, const QString& dataHome) {
    const auto path = records::storeFilePath({group, dataHome, false});
    if (!path)
        return path.error().message;
    QFile request(QFileInfo(*path).absoluteDir().filePath(useEarlierRecordsFile));
    // The next start checks only that the file exists and does not read its text. The flush brings
    // out a write error, such as a full disk, while it can still be returned.
    if (!request.open(QIODevice::WriteOnly) || request.write("yes\n") < 0 || !request.flush())
        return request.errorString();
    request.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return std::nullopt;
}

} // namespace wayvista
