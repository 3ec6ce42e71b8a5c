// Where the record store is opened: the application group's folder, after moving in the records of the folder used before.
#pragma once

#include "records/SharedModelContainer.h"

#include <QString>

#include <optional>

namespace wayvista {

// The folder, under the data home, where the records were kept before they
// moved to the application group's folder.
inline const QString formerStoreFolder = QStringLiteral("group.app.wayvista");

// The options to open the store with for the application group `group`.
// Records still in `formerFolder` are moved into the group's folder first, by
// renaming alone; when they cannot be moved yet (the store is open, was not
// closed cleanly, or a rename failed), they are opened where they are.
// `dataHome` empty means the user's data home.
// When the group's folder holds a store and the file `useEarlierRecordsFile`
// beside it, that store is first set aside (renamed, never deleted) so that
// the former records move in.
records::ContainerOptions storeOptionsMovingFormerRecords(const QString& group, const QString& formerFolder,
                                                          const QString& dataHome = {});

// Beside the group's store, asks the next start to use the earlier records.
inline const QString useEarlierRecordsFile = QStringLiteral("use-earlier-records");

// Records an earlier version kept in `formerFolder` that stayed there because
// the group's folder holds a store of its own.
struct EarlierRecords {
    QString folder;
    // The next start is already asked to use them.
    bool asked = false;
};
std::optional<EarlierRecords> earlierRecords(const QString& group, const QString& formerFolder,
                                             const QString& dataHome = {});

// Asks the next start to use the earlier records; the error when that could
// not be written down.
std::optional<QString> askToUseEarlierRecords(const QString& group, const QString& dataHome = {});

} // namespace wayvista
