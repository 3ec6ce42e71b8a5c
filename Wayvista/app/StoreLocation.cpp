#include "Wayvista/app/StoreLocation.h"

#include "platform/defaults/FolderMove.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace wayvista {

namespace {

Q_LOGGING_CATEGORY(storeLocationLog, "wayvista.store")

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

    const QString store = records::storeFileName;
    // SQLite's files beside the store while it is open, or after a crash:
    // the store is moved only when it stands alone.
    const QStringList busy{store + QStringLiteral("-wal"), store + QStringLiteral("-shm"),
                           store + QStringLiteral("-journal")};
    const platform::defaults::FolderMove move = platform::defaults::moveFolderFiles(
        QFileInfo(*formerPath).absolutePath(), QFileInfo(*path).absolutePath(), store, busy);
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
        return former;
    }
    return options;
}

} // namespace wayvista
